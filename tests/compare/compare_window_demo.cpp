// Opens a comparison window or a pack's history on made-up runs, for screenshots
// (scripts/compare-screenshots.sh) and for looking at the windows by hand:
//
//   compare_window_demo compare DIR     four discharges of four packs against capacity
//   compare_window_demo compare12 DIR   twelve discharges of three packs against capacity
//   compare_window_demo history DIR     thirty cycles of one pack with a nominal capacity, a
//                                       first charge of a half-full pack and two notes
//
// The run files are written into DIR first.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/sample_runs.h"
#include "ui/compare/compare_window.h"
#include "ui/compare/pack_history_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_window_demo compare|compare12|history DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    if (std::strcmp(argv[1], "compare") == 0) {
        const std::vector<std::filesystem::path> files = volt::test::WriteFourDischarges(folder);
        const char* packs[] = {"Red", "Blue", "Green", "Black"};
        std::vector<volt::CompareSource> sources;
        for (std::size_t k = 0; k < files.size(); ++k) {
            sources.push_back({files[k], packs[k % 4]});
        }
        volt::CompareWindow window(sources);
        window.SetView({volt::CompareQuantity::Voltage, volt::CompareAxis::Capacity});
        window.show();
        return QApplication::exec();
    }
    constexpr std::int64_t kFirstStart = 1767261600;  // 2026-01-01 10:00 UTC
    if (std::strcmp(argv[1], "compare12") == 0) {
        const std::vector<volt::PackRun> runs =
            volt::test::WritePackCycles(folder, 12, 1.0, kFirstStart);
        const char* packs[] = {"Red 3S", "Blue 3S", "Green 3S"};
        std::vector<volt::CompareSource> sources;
        for (const volt::PackRun& run : runs) {
            if (run.Mode == volt::PackRunMode::Discharge) {
                sources.push_back({run.FilePath, packs[sources.size() % 3]});
            }
        }
        volt::CompareWindow window(sources);
        window.SetView({volt::CompareQuantity::Voltage, volt::CompareAxis::Capacity});
        window.show();
        return QApplication::exec();
    }
    std::vector<volt::PackRun> runs = volt::test::WritePackCycles(folder, 30, 0.4, kFirstStart);
    runs[0].CapacityMah = 1050;  // put on charge half full
    runs[21].Note = "left charged for a month";
    runs[41].Note = "balance lead replaced";
    volt::PackDetails details;
    details.NominalMah = 2300;
    details.Cells = 3;
    details.FirstUse = "2025-12-20";
    volt::PackHistoryActions actions;
    actions.SaveDetails = [](const std::string&, const volt::PackDetails&) {
        return std::optional<std::string>();
    };
    actions.RenamePack = [](const std::string&, const std::string&) {
        return std::optional<std::string>();
    };
    volt::PackHistoryWindow window("Red 3S", std::move(runs), details, actions);
    window.show();
    return QApplication::exec();
}

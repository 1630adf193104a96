// Opens a comparison window or a pack's history on made-up runs, for screenshots
// (scripts/compare-screenshots.sh) and for looking at the windows by hand:
//
//   compare_window_demo compare DIR   four discharges of four packs against capacity
//   compare_window_demo history DIR   ten cycles of one pack, 2 % fade a cycle
//
// The run files are written into DIR first.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/sample_runs.h"
#include "ui/compare/compare_window.h"
#include "ui/compare/pack_history_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_window_demo compare|history DIR\n");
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
    volt::PackHistoryWindow window("Red 3S",
                                   volt::test::WritePackCycles(folder, 10, 2.0, kFirstStart));
    window.show();
    return QApplication::exec();
}

// The run library window over 10000 runs: from the window's making to the first rows painted
// (the table's viewport painted with its rows), offscreen. The rows come from the up-to-date
// index; the window reads no run file for them.

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>

#include "common/battery_type_names.h"
#include "files/run_file.h"
#include "graph/graph_document.h"
#include "library/library_index.h"
#include "store/sqlite_library_store.h"
#include "support/paint_counter.h"
#include "ui/library/library_window_host.h"
#include "ui/library/run_library.h"
#include "ui/library/run_library_model.h"
#include "ui/library/run_library_window.h"

namespace volt {
namespace {

class NoHost final : public LibraryWindowHost {
  public:
    bool OpenLibraryRun(const QString&) override { return false; }
    void CompareRuns(const QStringList&) override {}
    void ShowPackHistory(const QString&, const QStringList&) override {}
};

// count short run files in data/Runs, indexed, every tenth with a pack: the index is up to
// date when the window opens, as it is on any start but the first.
void FillLibrary(const std::filesystem::path& data, int count) {
    std::filesystem::create_directories(data / "Runs");
    for (int i = 0; i < count; ++i) {
        GraphDocument document;
        document.Header.Mode = static_cast<std::uint8_t>(1 + i % 2);
        document.Header.BatteryType = 1;
        for (int s = 0; s < 3; ++s) {
            const auto cell = static_cast<std::int16_t>(400 + i % 7);
            if (AppendSampleNode(
                    document, {1200, -2000, 2000 + i % 300 + s, 25, {cell, 401, 402}}) == nullptr) {
                std::abort();
            }
            ++document.Header.SampleCount;
        }
        if (WriteRunFile(document, data / "Runs" / ("run" + std::to_string(i) + ".CGM"))) {
            std::abort();
        }
    }
    LibraryOpenReport report;
    std::unique_ptr<SqliteLibraryStore> store = SqliteLibraryStore::Open(data, report);
    if (!store || UpdateLibraryIndex(*store, data).Error) {
        std::abort();
    }
    std::vector<std::string> keys;
    for (int i = 0; i < count; i += 10) {
        keys.push_back("Runs/run" + std::to_string(i) + ".CGM");
    }
    if (store->SetPackNote(keys, "Pack A", std::nullopt)) {
        std::abort();
    }
}

constexpr qint64 kGiveUpMs = 10000;

void BM_LibraryWindowFirstRows(benchmark::State& state) {
    const QTemporaryDir dir;
    const std::filesystem::path data = std::filesystem::path(dir.path().toStdString()) / "Data";
    const int count = static_cast<int>(state.range(0));
    FillLibrary(data, count);
    const BatteryTypeNames names;
    NoHost host;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        RunLibrary library(data);
        RunLibraryWindow window(library, names, host);
        test::PaintCounter paints;
        window.Table().viewport()->installEventFilter(&paints);
        window.show();
        while (paints.Paints == 0 || window.Model().rowCount() == 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (timer.elapsed() > kGiveUpMs) {
                state.SkipWithError("the rows were not painted");
                break;
            }
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (window.Model().rowCount() != count) {
            state.SkipWithError("not every row is in the table");
        }
    }
}
BENCHMARK(BM_LibraryWindowFirstRows)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace volt

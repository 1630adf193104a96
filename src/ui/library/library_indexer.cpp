/*
 * Runs indexing passes on one worker thread that Request starts on first use and wakes through a
 * condition variable; pending_ and stopping_ are read and written under mutex_, while cancel_ and
 * busy_ are atomics. Work opens its own store on the first pass, runs UpdateLibraryIndex, and
 * sends progress and each pass's outcome to the object's thread through queued invocations, so the
 * signals are emitted there. A request made during a pass only sets pending_ again, so several
 * fold into one further pass. The destructor sets both stopping_ and cancel_ before joining.
 */
#include "ui/library/library_indexer.h"

#include <QMetaObject>
#include <chrono>
#include <memory>

#include "library/library_index.h"
#include "store/sqlite_library_store.h"
#include "ui/library/run_library.h"

namespace volt {
namespace {

// A report closer than this to the previous one is dropped unless it is the last one (done ==
// total).
constexpr auto kProgressEvery = std::chrono::milliseconds(50);  // at most 20 updates a second

}  // namespace

LibraryIndexer::LibraryIndexer(std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)) {}

LibraryIndexer::~LibraryIndexer() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so the wait's predicate cannot miss it between its check and its
        // sleep.
        stopping_ = true;
    }
    // Ends a pass already running, which would otherwise read every file before the loop saw
    // stopping_.
    cancel_ = true;
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LibraryIndexer::Request() {
    {
        const std::lock_guard lock(mutex_);
        pending_ = true;
        // Set before the thread takes the request, so Busy() is true from the moment of asking.
        busy_ = true;
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Work(); });
        }
    }
    wake_.notify_all();
}

void LibraryIndexer::Work() {
    std::unique_ptr<SqliteLibraryStore> store;
    QString openNotice;
    bool opened = false;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // The predicate also catches a request made before the thread first waits, so no
            // wake-up is lost.
            wake_.wait(lock, [this] { return pending_ || stopping_; });
            if (stopping_) {
                return;
            }
            // Cleared before the pass, so a request arriving during it sets pending_ again and
            // causes exactly one more pass.
            pending_ = false;
        }
        // Opened only once; if opening fails, store stays null and later passes report Finished
        // with nothing changed.
        if (!opened) {
            opened = true;
            LibraryOpenReport report;
            store = SqliteLibraryStore::Open(dataFolder_, report);
            openNotice = SetAsideNotice(report);
        }
        bool changed = false;
        QString notice = std::exchange(openNotice, QString());
        if (store) {
            // Starts one interval back so the first report goes out at once.
            auto last = std::chrono::steady_clock::now() - kProgressEvery;
            IndexProgress progress;
            progress.Cancel = &cancel_;
            progress.Report = [&](std::size_t done, std::size_t total) {
                const auto now = std::chrono::steady_clock::now();
                if (now - last < kProgressEvery && done != total) {
                    return;
                }
                last = now;
                QMetaObject::invokeMethod(
                    this,
                    [this, done, total] {
                        Q_EMIT Progress(static_cast<int>(done), static_cast<int>(total));
                    },
                    Qt::QueuedConnection);
            };
            IndexResult result = UpdateLibraryIndex(*store, dataFolder_, progress);
            LibraryOpenReport report = store->TakeReport();
            // Here changed becomes true whatever the second pass's counts are.
            if (report.SetAside && !result.Cancelled) {
                // Found damaged and built again during the pass: every file is read anew.
                result = UpdateLibraryIndex(*store, dataFolder_, progress);
                changed = true;
            }
            // cancel_ is set only by the destructor, so the thread ends here without emitting
            // Finished.
            if (result.Cancelled) {
                return;
            }
            if (const QString rebuilt = SetAsideNotice(report); !rebuilt.isEmpty()) {
                notice = notice.isEmpty() ? rebuilt : notice + QLatin1Char(' ') + rebuilt;
            }
            // Example: a pass with no error that read 3 files and dropped none counts as changed.
            changed = changed || (!result.Error && (result.Read > 0 || result.Gone > 0));
            if (result.Error && notice.isEmpty()) {
                notice = QStringLiteral("The run library could not be written: %1")
                             .arg(QString::fromStdString(*result.Error));
            }
        }
        {
            const std::lock_guard lock(mutex_);
            // busy_ stays true when a request came in during the pass, since the loop goes round
            // again at once.
            if (!pending_) {
                busy_ = false;
            }
        }
        QMetaObject::invokeMethod(
            this, [this, changed, notice] { Q_EMIT Finished(changed, notice); },
            Qt::QueuedConnection);
    }
}

}  // namespace volt

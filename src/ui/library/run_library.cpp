/*
 * Holds the GUI thread's store connection, opened on first use, together with the notice text it
 * gathers. Every public call reaches the store through Store(), which tries to open it once, and
 * several calls then run CollectNotice so that a report the store raised during the call joins
 * notice_. TakeNotice hands that text out once and clears it. When the store could not be opened,
 * writes return the opening notice as their error and reads return empty results. SetAsideNotice
 * turns an open report into status-line sentences, and the indexer thread uses it as well.
 */
#include "ui/library/run_library.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "library/library_index.h"

namespace volt {

RunLibrary::RunLibrary(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

RunLibrary::~RunLibrary() = default;

// An open error outranks everything and is returned alone; otherwise a set-aside sentence and a
// packs.json sentence may both appear, joined by a space, and the text is empty when the report
// has neither.
QString SetAsideNotice(const LibraryOpenReport& report) {
    if (report.Error) {
        return QStringLiteral("The run library cannot be opened: %1")
            .arg(QString::fromStdString(*report.Error));
    }
    const auto native = [](const std::filesystem::path& path) {
        return QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
    };
    QStringList lines;
    if (report.SetAside) {
        lines.append(QStringLiteral("The run library was damaged; it was set aside as %1 and is "
                                    "built again from the run files.")
                         .arg(native(*report.SetAside)));
    }
    if (report.PacksUnreadable) {
        const QString where =
            report.PacksSetAside
                ? QStringLiteral("the damaged copy is %1").arg(native(*report.PacksSetAside))
                : QStringLiteral("it could not be set aside");
        // Created picks the wording: with a newly created database, the packs and notes could not
        // be restored; otherwise only the edits made to packs.json were not taken in.
        lines.append(report.Created
                         ? QStringLiteral("Packs and notes could not be restored: packs.json "
                                          "could not be read; %1.")
                               .arg(where)
                         : QStringLiteral("packs.json could not be read, so what was typed into "
                                          "it was not taken in; %1.")
                               .arg(where));
    }
    return lines.join(QLatin1Char(' '));
}

LibraryStore* RunLibrary::Store() {
    if (!opened_) {
        // opened_, not store_, marks the attempt, so a failed open is not retried and its notice
        // is recorded only once.
        opened_ = true;
        LibraryOpenReport report;
        store_ = SqliteLibraryStore::Open(dataFolder_, report);
        notice_ = SetAsideNotice(report);
    }
    return store_.get();
}

void RunLibrary::CollectNotice() {
    if (store_ == nullptr) {
        return;
    }
    // Appends what the store reports after the call, so a database found damaged during an
    // operation reaches the status line.
    const QString notice = SetAsideNotice(store_->TakeReport());
    if (!notice.isEmpty()) {
        notice_ = notice_.isEmpty() ? notice : notice_ + QLatin1Char(' ') + notice;
    }
}

QString RunLibrary::FilePath(const std::string& key) const {
    return QFile::decodeName(LibraryFilePath(dataFolder_, key).c_str());
}

std::optional<std::string> RunLibrary::NoteFileUsed(const QString& file) {
    const std::string key = LibraryKey(dataFolder_, QFile::encodeName(file).toStdString());
    // A relative key means a file under the data folder; only absolute keys are stored here.
    if (!std::filesystem::path(key).is_absolute()) {
        return std::nullopt;  // inside the data folder: its listing finds it
    }
    LibraryStore* store = Store();
    // With no store there is no error here; the opening notice waits in notice_ for TakeNotice
    // instead.
    std::optional<std::string> error = store != nullptr ? store->RememberFile(key) : std::nullopt;
    CollectNotice();
    return error;
}

std::vector<LibraryRun> RunLibrary::Runs() {
    LibraryStore* store = Store();
    std::vector<LibraryRun> runs = store != nullptr ? store->Runs() : std::vector<LibraryRun>{};
    CollectNotice();
    return runs;
}

std::optional<std::string> RunLibrary::SetPackNote(const std::vector<std::string>& keys,
                                                   const std::optional<std::string>& pack,
                                                   const std::optional<std::string>& note) {
    LibraryStore* store = Store();
    if (store == nullptr) {
        // Without a store, the write fails with the opening notice as its error text.
        return notice_.toStdString();
    }
    std::optional<std::string> error = store->SetPackNote(keys, pack, note);
    CollectNotice();
    return error;
}

PackDetailsByName RunLibrary::AllPackDetails() {
    LibraryStore* store = Store();
    // No CollectNotice here; any report the store raised stays with it until a later call collects
    // it.
    return store != nullptr ? store->AllPackDetails() : PackDetailsByName{};
}

std::optional<std::string> RunLibrary::SetPackDetails(const std::string& pack,
                                                      const PackDetails& details) {
    LibraryStore* store = Store();
    if (store == nullptr) {
        return notice_.toStdString();
    }
    return store->SetPackDetails(pack, details);
}

std::optional<std::string> RunLibrary::RenamePack(const std::string& from, const std::string& to) {
    LibraryStore* store = Store();
    if (store == nullptr) {
        return notice_.toStdString();
    }
    return store->RenamePack(from, to);
}

std::optional<std::string> RunLibrary::SetRunAlerts(const std::filesystem::path& file,
                                                    const std::vector<RunAlert>& alerts) {
    LibraryStore* store = Store();
    if (store == nullptr) {
        return notice_.toStdString();
    }
    // The file is turned into the same key form that NoteFileUsed uses, so the alerts land on the
    // run's row.
    std::optional<std::string> error = store->SetRunAlerts(LibraryKey(dataFolder_, file), alerts);
    CollectNotice();
    return error;
}

QString RunLibrary::TakeNotice() {
    // Leaves notice_ empty, so each notice is shown only once.
    return std::exchange(notice_, QString());
}

}  // namespace volt

#pragma once
// The run library as the GUI thread holds it: its own connection to the SQLite store, opened
// when first needed (start-up does not wait for it), through which the window reads the rows
// and writes the user's packs and notes, and the main window remembers the files the user opens
// or saves outside the data folder. The indexing runs on a thread with a connection of its own
// (ui/library/library_indexer).

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/library_run.h"
#include "store/sqlite_library_store.h"

namespace volt {

class RunLibrary {
  public:
    explicit RunLibrary(std::filesystem::path dataFolder);
    ~RunLibrary();
    RunLibrary(const RunLibrary&) = delete;
    RunLibrary& operator=(const RunLibrary&) = delete;

    [[nodiscard]] const std::filesystem::path& DataFolder() const noexcept { return dataFolder_; }
    [[nodiscard]] QString FilePath(const std::string& key) const;

    // A file the user opened or saved: one outside the data folder is remembered. The store's
    // error text, if any.
    std::optional<std::string> NoteFileUsed(const QString& file);
    [[nodiscard]] std::vector<LibraryRun> Runs();
    std::optional<std::string> SetPackNote(const std::vector<std::string>& keys,
                                           const std::optional<std::string>& pack,
                                           const std::optional<std::string>& note);
    [[nodiscard]] PackDetailsByName AllPackDetails();
    std::optional<std::string> SetPackDetails(const std::string& pack, const PackDetails& details);
    std::optional<std::string> RenamePack(const std::string& from, const std::string& to);
    // The alerts of a run Voltdesk has just filed, by its file.
    std::optional<std::string> SetRunAlerts(const std::filesystem::path& file,
                                            const std::vector<RunAlert>& alerts);

    // What the window's status line says once: a database set aside (at the start or found
    // damaged while running, when the rows are to be read again), a packs.json that could not
    // be read, or a database that cannot be opened. Empty when there is nothing (more) to say.
    [[nodiscard]] QString TakeNotice();

  private:
    [[nodiscard]] LibraryStore* Store();
    void CollectNotice();

    std::filesystem::path dataFolder_;
    std::unique_ptr<SqliteLibraryStore> store_;
    bool opened_ = false;
    QString notice_;
};

[[nodiscard]] QString SetAsideNotice(const LibraryOpenReport& report);

}  // namespace volt

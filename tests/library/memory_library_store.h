/*
 * Keeps the library's runs, remembered files, pack notes, pack details and run alerts in ordered
 * maps and a set, and every write returns no error. Runs joins each stored run with the note and
 * alerts kept under its key. Notes and alerts set before a run is read, or kept after its run is
 * gone, therefore show whenever a run with that key is present. Apply moves notes and alerts to
 * new keys, then drops gone runs and stores read ones, counting each call in applied.
 */
#pragma once
// A LibraryStore in memory, for the tests of the index logic.

#include <algorithm>
#include <map>
#include <set>

#include "library/library_store.h"

namespace volt::test {

class MemoryLibraryStore final : public LibraryStore {
  public:
    // Runs come out in key order because runs_ is a std::map. A key without a note gets a default
    // PackNote, and one without alerts gets an empty list.
    std::vector<LibraryRun> Runs() override {
        std::vector<LibraryRun> runs;
        for (const auto& [key, run] : runs_) {
            LibraryRun row = run;
            const auto note = notes_.find(key);
            row.User = note == notes_.end() ? PackNote{} : note->second;
            const auto alerts = alerts_.find(key);
            row.Alerts = alerts == alerts_.end() ? std::vector<RunAlert>{} : alerts->second;
            runs.push_back(std::move(row));
        }
        return runs;
    }
    std::vector<std::string> RememberedFiles() override {
        return {remembered_.begin(), remembered_.end()};
    }
    std::optional<std::string> RememberFile(const std::string& key) override {
        remembered_.insert(key);
        return std::nullopt;
    }
    // Moves are handled before Gone and Read, and Read after Gone, so a key listed both as gone
    // and as read stays stored. A move carries notes and alerts only, and overwrites whatever was
    // kept under the target key.
    std::optional<std::string> Apply(const IndexUpdate& update) override {
        ++applied;
        // As the SQLite store: a gone file's pack stays (the file may come back), a moved one's
        // goes with it.
        for (const auto& [from, to] : update.Moved) {
            if (const auto it = notes_.find(from); it != notes_.end()) {
                notes_[to] = it->second;
                notes_.erase(from);
            }
            if (const auto it = alerts_.find(from); it != alerts_.end()) {
                alerts_[to] = it->second;
                alerts_.erase(from);
            }
        }
        for (const std::string& key : update.Gone) {
            runs_.erase(key);
        }
        for (const LibraryRun& run : update.Read) {
            runs_[run.Key] = run;
        }
        return std::nullopt;
    }
    // A nullopt argument keeps the current value. A key with no note yet first gets a default one
    // from operator[], which is then updated.
    std::optional<std::string> SetPackNote(const std::vector<std::string>& keys,
                                           const std::optional<std::string>& pack,
                                           const std::optional<std::string>& note) override {
        for (const std::string& key : keys) {
            PackNote& user = notes_[key];
            user.Pack = pack.value_or(user.Pack);
            user.Note = note.value_or(user.Note);
        }
        return std::nullopt;
    }

    PackDetailsByName AllPackDetails() override { return details_; }
    std::optional<std::string> SetPackDetails(const std::string& pack,
                                              const PackDetails& details) override {
        // An empty entry is erased rather than stored, so AllPackDetails does not list packs
        // without details.
        if (details.Empty()) {
            details_.erase(pack);
        } else {
            details_[pack] = details;
        }
        return std::nullopt;
    }
    std::optional<std::string> RenamePack(const std::string& from, const std::string& to) override {
        for (auto& [key, user] : notes_) {
            if (user.Pack == from) {
                user.Pack = to;
            }
        }
        if (const auto it = details_.find(from); it != details_.end()) {
            // try_emplace leaves details already kept under the new name untouched, while the old
            // entry is dropped either way.
            details_.try_emplace(to, it->second);
            details_.erase(from);
        }
        return std::nullopt;
    }
    std::optional<std::string> SetRunAlerts(const std::string& key,
                                            const std::vector<RunAlert>& alerts) override {
        // Replaces the whole list for the key; an empty vector is stored as an empty entry.
        alerts_[key] = alerts;
        return std::nullopt;
    }

    // Counts Apply calls so a test can check how many updates the index logic sent.
    int applied = 0;

  private:
    std::map<std::string, LibraryRun> runs_;
    std::map<std::string, PackNote> notes_;
    std::set<std::string> remembered_;
    PackDetailsByName details_;
    std::map<std::string, std::vector<RunAlert>> alerts_;
};

}  // namespace volt::test

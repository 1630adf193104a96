#pragma once
// "packs.json" beside the library's database: the user's pack names and notes and the files
// outside the data folder the user opened or saved, written on every change, so that a
// database that had to be set aside loses none of them. Keys are the library's keys
// (library/library_index).
//
//   {"runs": {"Runs/x.CGM": {"pack": "Blue 3S", "note": "..."}, ...}, "remembered": ["/a.CGM"],
//    "packs": {"Blue 3S": {"nominal_mah": 2200, "cells": 3, "first_use": "2025-11-02"}}}
//
// "packs" came later: a reader that knows only "runs" and "remembered" still reads the rest.
// A run that raised alerts has them in its entry as well, oldest first:
//   "alerts": [{"time": "2026-12-13T14:05:12", "text": "..."}, ...]
// A reader that knows only "pack" and "note" reads such an entry as before.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/pack_details.h"
#include "library/library_run.h"

namespace volt {

inline constexpr std::string_view kPacksFileName = "packs.json";

struct PacksFile {
    std::map<std::string, PackNote> Notes;
    std::vector<std::string> Remembered;
    PackDetailsByName Packs;
    std::map<std::string, std::vector<RunAlert>> Alerts;  // by key, only runs that raised some

    friend bool operator==(const PacksFile&, const PacksFile&) = default;
};

[[nodiscard]] std::string PacksFileText(const PacksFile& packs);
// What is readable of a JSON object, never an exception; nothing when the text is no JSON
// object at all (garbage, cut short, another kind of file).
[[nodiscard]] std::optional<PacksFile> ParsePacksFile(std::string_view text);

struct PacksFileRead {
    enum class State : std::uint8_t { Missing, Damaged, Read };
    State Is = State::Missing;
    PacksFile Packs;  // when Read
};

// Damaged: something is at the name but it is no regular file (a FIFO, a device, a folder), it
// cannot be read, it is larger than any real packs file, or it is no JSON object.
[[nodiscard]] PacksFileRead ReadPacksFile(const std::filesystem::path& path);
// Replaces the file in one step; the platform's error text on failure.
[[nodiscard]] std::optional<std::string> WritePacksFile(const std::filesystem::path& path,
                                                        const PacksFile& packs);
// Renames what is at path to a free "packs.damaged*.json" beside it, as a damaged database is
// set aside; where it went, or nothing when it could not be renamed.
[[nodiscard]] std::optional<std::filesystem::path> SetPacksFileAside(
    const std::filesystem::path& path);

}  // namespace volt

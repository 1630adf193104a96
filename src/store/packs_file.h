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

    friend bool operator==(const PacksFile&, const PacksFile&) = default;
};

[[nodiscard]] std::string PacksFileText(const PacksFile& packs);
// What is readable of the text: a damaged file gives what could be read, never an exception.
[[nodiscard]] PacksFile ParsePacksFile(std::string_view text);

// Nothing when the file is missing or unreadable.
[[nodiscard]] std::optional<PacksFile> ReadPacksFile(const std::filesystem::path& path);
// Replaces the file in one step; the platform's error text on failure.
[[nodiscard]] std::optional<std::string> WritePacksFile(const std::filesystem::path& path,
                                                        const PacksFile& packs);

}  // namespace volt

#pragma once
// One row of the run library: where a run file is, the stamp it was read at, what its header
// and summary say, and the user's pack and note for it.

#include <cstdint>
#include <string>
#include <vector>

#include "library/run_summary.h"

namespace volt {

// What decides whether a file is read again: its size and its modification time.
struct FileStamp {
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;  // nanoseconds since 1970

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A run file as the folder listing sees it. Key is the library's name for the file: its path
// relative to the data folder ("Runs/x.CGM") when it lies inside it, else its absolute path,
// so that a data folder that moves keeps its index and its pack names.
struct ListedFile {
    std::string Key;
    FileStamp Stamp;

    friend bool operator==(const ListedFile&, const ListedFile&) = default;
};

struct PackNote {
    std::string Pack;  // UTF-8; empty: none
    std::string Note;

    friend bool operator==(const PackNote&, const PackNote&) = default;
};

// An alert a run raised, as the library keeps it beside the run's pack and note: the local time
// it was decided ("2026-12-13T14:05:12") and its one line of text, UTF-8.
struct RunAlert {
    std::string Time;
    std::string Text;

    friend bool operator==(const RunAlert&, const RunAlert&) = default;
};

struct LibraryRun {
    std::string Key;
    FileStamp Stamp;
    std::uint8_t Channel = 0;  // 0 = channel 1
    std::uint8_t Mode = 0;     // 1 discharge, 2 charge
    std::uint8_t BatteryType = 0;
    std::string Title;  // UTF-8
    // When the run started, local time as seconds since 1970 (library/run_start).
    std::int64_t StartLocal = 0;
    RunSummary Summary;
    PackNote User;
    std::vector<RunAlert> Alerts;  // oldest first
};

}  // namespace volt

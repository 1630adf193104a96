// Arbitrary bytes behind the run-file magic: a file the check calls damaged must be refused
// with a text and an untouched document; any other must load within a run's samples, save back
// byte for byte when its size matches its count, read back without correction, and export as
// CSV ending with its two closing lines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/battery_type_names.h"
#include "files/csv_export.h"
#include "files/run_file.h"
#include "files/run_file_check.h"
#include "files/run_file_magic.h"
#include "graph/graph_document.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file;
    file.push_back(static_cast<std::uint8_t>(volt::kRunFileMagic.size()));
    file.insert(file.end(), volt::kRunFileMagic.begin(), volt::kRunFileMagic.end());
    file.insert(file.end(), data, data + size);

    const volt::RunFileRead read = volt::ReadRunFile(std::span<const std::uint8_t>(file));
    const volt::RunFileCheck check = volt::CheckRunFile(file);
    Require(check.IsRunFile);
    if (check.Damaged()) {
        Require(read.Report.Status == volt::RunFileReadStatus::Damaged);
        Require(!volt::RunFileDamageText(check).empty());
        Require(volt::FirstSample(*read.Document) == nullptr);
        return 0;
    }
    Require(read.Report.Status == volt::RunFileReadStatus::Loaded);
    const std::int64_t loaded = read.Report.SamplesLoaded;
    const std::int64_t declared = read.Report.DeclaredSampleCount;
    Require(loaded == std::max<std::int64_t>(declared, 0));
    Require(loaded <= volt::kMaxRunFileSamples);
    Require(read.Document->Header.SampleCount == loaded);

    const std::vector<std::uint8_t> image = volt::BuildRunFileImage(*read.Document);
    if (declared >= 0 && file.size() == volt::kCgmHeaderBytes + static_cast<std::size_t>(declared) *
                                                                    (volt::kValueRecordBytes +
                                                                     volt::kCellRecordBytes)) {
        Require(image == file);
    }
    const volt::RunFileRead again = volt::ReadRunFile(std::span<const std::uint8_t>(image));
    Require(!again.Report.SampleCountCorrected && !again.Report.ZeroFilled);
    Require(volt::BuildRunFileImage(*again.Document) == image);

    volt::ExportBuffer buffer;
    const auto error = volt::FillCsvExport(buffer, *read.Document, volt::BatteryTypeNames{},
                                           {2026, 1, 2, 3, 4, 5});
    Require(!error.has_value() && buffer.Text().ends_with("\r\n\r\n"));
    return 0;
}

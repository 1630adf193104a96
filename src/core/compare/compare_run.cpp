/*
 * Converts between the quantity and axis enums and their words, picks a run's value column for a
 * quantity, and builds a CompareRun from a loaded document or a file path. LoadCompareRun reads
 * the file. On success it hands the document to CompareRunOf, which copies each sample's four
 * values into parallel columns. On any other status it returns no run and a text for that status.
 */
#include "compare/compare_run.h"

#include <array>
#include <utility>

#include "files/run_file.h"
#include "files/run_file_check.h"
#include "graph/graph_document.h"

namespace volt {
namespace {

// Entries follow the enum's order, because NameOf indexes this table by the enum's value.
constexpr std::array<std::pair<std::string_view, CompareQuantity>, 4> kQuantityNames = {{
    {"voltage", CompareQuantity::Voltage},
    {"current", CompareQuantity::Current},
    {"capacity", CompareQuantity::Capacity},
    {"temperature", CompareQuantity::Temperature},
}};

// Also in enum order, for NameOf(CompareAxis).
constexpr std::array<std::pair<std::string_view, CompareAxis>, 2> kAxisNames = {{
    {"time", CompareAxis::Time},
    {"capacity", CompareAxis::Capacity},
}};

}  // namespace

// The match is exact and case-sensitive, so "Voltage" yields nothing.
std::optional<CompareQuantity> CompareQuantityNamed(std::string_view word) noexcept {
    for (const auto& [name, quantity] : kQuantityNames) {
        if (name == word) {
            return quantity;
        }
    }
    return std::nullopt;
}

std::optional<CompareAxis> CompareAxisNamed(std::string_view word) noexcept {
    for (const auto& [name, axis] : kAxisNames) {
        if (name == word) {
            return axis;
        }
    }
    return std::nullopt;
}

std::string_view NameOf(CompareQuantity quantity) noexcept {
    return kQuantityNames[static_cast<std::size_t>(quantity)].first;
}

std::string_view NameOf(CompareAxis axis) noexcept {
    return kAxisNames[static_cast<std::size_t>(axis)].first;
}

std::span<const std::int32_t> CompareRun::Values(CompareQuantity quantity) const noexcept {
    switch (quantity) {
        case CompareQuantity::Voltage:
            return Voltage;
        case CompareQuantity::Current:
            return Current;
        case CompareQuantity::Capacity:
            return Capacity;
        case CompareQuantity::Temperature:
            break;
    }
    return Temperature;
}

CompareRun CompareRunOf(const GraphDocument& document, std::string cp1252Pack) {
    CompareRun run;
    run.Title = std::string(TitleText(document.Header));
    run.Pack = std::move(cp1252Pack);
    run.Mode = document.Header.Mode;
    run.Fahrenheit = document.Header.Fahrenheit != 0;
    // A zero or negative sample count reserves nothing rather than becoming a huge size_t.
    const std::size_t count =
        document.Header.SampleCount > 0 ? static_cast<std::size_t>(document.Header.SampleCount) : 0;
    run.Voltage.reserve(count);
    run.Current.reserve(count);
    run.Capacity.reserve(count);
    run.Temperature.reserve(count);
    // The four columns grow together, so all have the same length and Samples(), which counts
    // Voltage, counts each of them.
    ForEachSample(document, [&](const SampleRecord& sample) {
        run.Voltage.push_back(sample.Voltage);
        run.Current.push_back(sample.Current);
        run.Capacity.push_back(sample.Capacity);
        run.Temperature.push_back(sample.Temperature);
    });
    return run;
}

CompareRunLoad LoadCompareRun(const std::filesystem::path& path, std::string cp1252Pack) {
    const RunFileRead read = ReadRunFile(path);
    switch (read.Report.Status) {
        case RunFileReadStatus::Loaded:
            return {CompareRunOf(*read.Document, std::move(cp1252Pack)), {}};
        case RunFileReadStatus::Missing:
            return {std::nullopt, "no such file"};
        case RunFileReadStatus::NotRunFile:
            return {std::nullopt, "not a run file"};
        case RunFileReadStatus::Damaged:
            // The damage text comes from the file check's report.
            return {std::nullopt, RunFileDamageText(read.Report.Check)};
        // OutOfMemory, and any status not listed, falls to the shared return after the switch.
        case RunFileReadStatus::OutOfMemory:
            break;
    }
    return {std::nullopt, "out of memory"};
}

}  // namespace volt

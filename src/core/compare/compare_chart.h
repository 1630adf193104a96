#pragma once
// The comparison's data as the chart draws it: the runs (at most 12), the quantity drawn up the
// chart and the axis along it, each run's envelope for that choice, and how a raw value becomes
// the number the scale shows (volts, amperes, mAh, degrees). A change of quantity or axis builds
// the envelopes again; paintings only read them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "compare/compare_run.h"
#include "compare/run_envelope.h"

namespace volt {

struct CompareView {
    CompareQuantity Y = CompareQuantity::Voltage;
    CompareAxis X = CompareAxis::Time;

    friend bool operator==(const CompareView&, const CompareView&) = default;
};

// A raw value in the unit the scale shows: shown = raw * Factor + Offset.
struct ValueConversion {
    double Factor = 1.0;
    double Offset = 0.0;

    [[nodiscard]] double operator()(std::int32_t raw) const noexcept {
        return static_cast<double>(raw) * Factor + Offset;
    }
};

class CompareChart {
  public:
    // Runs beyond the twelfth are left out.
    explicit CompareChart(std::vector<CompareRun> runs, CompareView view = {});

    [[nodiscard]] const std::vector<CompareRun>& Runs() const noexcept { return runs_; }
    [[nodiscard]] CompareView View() const noexcept { return view_; }
    void SetView(CompareView view);

    [[nodiscard]] const RunEnvelope& Envelope(std::size_t run) const { return envelopes_[run]; }
    [[nodiscard]] ValueConversion Conversion(std::size_t run) const noexcept;
    // The unit of the vertical scale: "V", "A", "mAh", "C" or "F" (Fahrenheit only when every
    // run is; runs in Fahrenheit are otherwise converted to Celsius).
    [[nodiscard]] std::string_view Unit() const noexcept;
    // Decimals the scale's numbers and the readout show.
    [[nodiscard]] int Decimals() const noexcept;
    // The horizontal axis' end: the longest run's last second, or the largest capacity; >= 1.
    [[nodiscard]] std::int64_t XSpan() const noexcept { return xSpan_; }
    // The lowest and highest shown value over every sample of every run; 0..0 without samples.
    [[nodiscard]] double LowestValue() const noexcept { return lowest_; }
    [[nodiscard]] double HighestValue() const noexcept { return highest_; }
    // "Voltage against time", "Current against capacity", ...
    [[nodiscard]] std::string Title() const;

  private:
    void Rebuild();

    std::vector<CompareRun> runs_;
    CompareView view_;
    bool celsiusForAll_ = true;
    std::vector<RunEnvelope> envelopes_;
    std::int64_t xSpan_ = 1;
    double lowest_ = 0.0;
    double highest_ = 0.0;
};

}  // namespace volt

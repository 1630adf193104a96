/*
 * Keeps the compared runs with the chosen view and, for that view, each run's envelope plus the
 * range of shown values and the horizontal extent. The constructor trims the runs, settles once
 * whether Fahrenheit runs are converted, then calls Rebuild. SetView rebuilds only when the view
 * really changes. Conversion, Unit and Decimals all read the current view and that one temperature
 * choice. Rebuild calls Conversion, so the stored range is already in the scale's units.
 */
#include "compare/compare_chart.h"

#include <algorithm>
#include <string>

namespace volt {

CompareChart::CompareChart(std::vector<CompareRun> runs, CompareView view)
    : runs_(std::move(runs)), view_(view) {
    if (runs_.size() > kMaxComparedRuns) {
        runs_.resize(kMaxComparedRuns);
    }
    // Degrees stay Fahrenheit only when there is at least one run and every run is Fahrenheit. An
    // empty list, or any Celsius run, puts every run in Celsius.
    celsiusForAll_ =
        runs_.empty() ||
        !std::all_of(runs_.begin(), runs_.end(), [](const CompareRun& r) { return r.Fahrenheit; });
    Rebuild();
}

void CompareChart::SetView(CompareView view) {
    // An equal view keeps the envelopes, which already match it.
    if (view == view_) {
        return;
    }
    view_ = view;
    Rebuild();
}

ValueConversion CompareChart::Conversion(std::size_t run) const noexcept {
    switch (view_.Y) {
        case CompareQuantity::Voltage:
            // Raw voltage is in 1/100 V, so 1234 shows 12.34.
            return {0.01, 0.0};
        case CompareQuantity::Current:
            // Raw current is in mA, so 1500 shows 1.5.
            return {0.001, 0.0};
        case CompareQuantity::Capacity:
            return {1.0, 0.0};
        case CompareQuantity::Temperature:
            break;
    }
    // Fahrenheit becomes Celsius as raw * 5/9 - 32 * 5/9: 212 gives 117.78 - 17.78 = 100. Celsius
    // runs, and Fahrenheit runs when all runs are Fahrenheit, keep raw degrees.
    if (runs_[run].Fahrenheit && celsiusForAll_) {
        return {5.0 / 9.0, -32.0 * 5.0 / 9.0};
    }
    return {1.0, 0.0};
}

std::string_view CompareChart::Unit() const noexcept {
    switch (view_.Y) {
        case CompareQuantity::Voltage:
            return "V";
        case CompareQuantity::Current:
            return "A";
        case CompareQuantity::Capacity:
            return "mAh";
        case CompareQuantity::Temperature:
            break;
    }
    return celsiusForAll_ ? "C" : "F";
}

int CompareChart::Decimals() const noexcept {
    // Capacity and temperature, converted degrees included, are shown without decimals.
    return view_.Y == CompareQuantity::Voltage || view_.Y == CompareQuantity::Current ? 2 : 0;
}

std::string CompareChart::Title() const {
    static constexpr std::string_view kQuantities[] = {"Voltage", "Current", "Capacity",
                                                       "Temperature"};
    // Indexes by the enum's value, so kQuantities must keep the order Voltage, Current, Capacity,
    // Temperature.
    std::string title(kQuantities[static_cast<std::size_t>(view_.Y)]);
    title += view_.X == CompareAxis::Time ? " against time" : " against capacity";
    return title;
}

void CompareChart::Rebuild() {
    envelopes_.clear();
    envelopes_.reserve(runs_.size());
    xSpan_ = 1;
    // The first run with samples sets the range outright, so the starting 0.0 cannot widen it.
    // Without any samples both ends stay 0.
    bool any = false;
    lowest_ = 0.0;
    highest_ = 0.0;
    for (std::size_t k = 0; k < runs_.size(); ++k) {
        const CompareRun& run = runs_[k];
        const std::span<const std::int32_t> values = run.Values(view_.Y);
        if (!values.empty()) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            // Every factor is positive, so the raw minimum and maximum stay the shown minimum and
            // maximum after conversion.
            const ValueConversion convert = Conversion(k);
            lowest_ = any ? std::min(lowest_, convert(*low)) : convert(*low);
            highest_ = any ? std::max(highest_, convert(*high)) : convert(*high);
            any = true;
        }
        // A run without samples still gets an envelope, so Envelope(k) stays aligned with
        // runs_[k].
        if (view_.X == CompareAxis::Time) {
            envelopes_.emplace_back(values);
        } else {
            envelopes_.emplace_back(CapacityPositions(run.Capacity), values);
        }
        // xSpan_ starts at 1 and only grows, so it stays >= 1 even with no runs.
        xSpan_ = std::max(xSpan_, envelopes_.back().LastPosition());
    }
}

}  // namespace volt

#pragma once
// The time gauge ggTime: its range follows the elapsed minutes in four steps (3, 6, 10 and 12
// hours) and its needle shows the minutes; it writes its range as a caption instead of numbers.

#include <array>
#include <cstdint>
#include <string_view>

#include "monitor/gauge_look.h"
#include "monitor/gauge_scale.h"

namespace volt {

struct TimeGaugeRange {
    std::int32_t FromMinutes = 0;  // the range applies from this many elapsed minutes on
    GaugeRange Range;              // minutes
    int MainTicks = 0;             // one per hour
    std::string_view Caption;
};

inline constexpr std::array<TimeGaugeRange, 4> kTimeGaugeRanges = {{
    {0, {180, 10, 170}, 3, "3h"},
    {180, {360, 20, 340}, 6, "6h"},
    {360, {600, 30, 570}, 10, "10h"},
    {600, {720, 60, 660}, 12, "12h"},
}};

// The range for a count of elapsed minutes; below 0 counts as the first.
[[nodiscard]] const TimeGaugeRange& TimeGaugeRangeFor(std::int32_t minutes) noexcept;

class TimeGauge {
  public:
    TimeGauge() noexcept { SetTimeGaugeRange(0); }

    // Chooses the range for seconds / 60 whole minutes and sets the needle to them, unless they
    // lie beyond the largest range: past 12 hours the needle stays where it was.
    void SetTimeGaugeRange(std::int32_t seconds) noexcept;

    [[nodiscard]] GaugeLook Look() const;
    [[nodiscard]] const GaugeRange& Range() const noexcept { return range_; }
    [[nodiscard]] std::int32_t Needle() const noexcept { return needle_; }

  private:
    GaugeRange range_;
    int mainTicks_ = 0;
    std::string_view caption_;
    std::int32_t needle_ = 0;
};

}  // namespace volt

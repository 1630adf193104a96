/*
 * Computes a value gauge's range: the start scale with its indicators, the scale's growth once a
 * value reaches the upper indicator, and the look built from that range. The indicators are
 * derived again from the per-mille settings each time the scale changes, and SetIndicator keeps
 * the old limit whenever the new one falls outside the open interval (0, scale).
 */
#include "monitor/gauge_scale.h"

#include <algorithm>
#include <limits>

namespace volt {

namespace {

constexpr int kValueGaugeMinorTicks = 4;

}  // namespace

void SetIndicator(std::int32_t& indicator, std::int64_t value, std::int32_t scale) noexcept {
    // Both bounds are strict, so a limit of 0 or of the full scale is refused. At scale 1 and 900
    // per mille the result is 1, which is not below 1 and so is not taken.
    if (value > 0 && value < scale) {
        indicator = static_cast<std::int32_t>(value);
    }
}

std::int64_t IndicatorOf(std::int32_t scale, int perMille) noexcept {
    const std::int64_t thousandths = static_cast<std::int64_t>(scale) * perMille;
    return thousandths >= 0 ? (thousandths + 500) / 1000 : -((-thousandths + 500) / 1000);
}

GaugeRange StartRange(const GaugeSettings& settings) noexcept {
    GaugeRange range{settings.StartScale, 0, 0};
    SetIndicator(range.UpperIndicator, IndicatorOf(range.Scale, settings.UpperPerMille),
                 range.Scale);
    SetIndicator(range.LowerIndicator, IndicatorOf(range.Scale, settings.LowerPerMille),
                 range.Scale);
    return range;
}

GaugeRange AutoScale(const GaugeRange& range, const GaugeSettings& settings,
                     std::int64_t value) noexcept {
    if (value < range.UpperIndicator) {
        return range;
    }
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    GaugeRange grown = range;
    // On the voltage gauge (scale 12, upper 11), a value of 11 gives scale 61, upper 55 (54.9
    // rounded) and lower 6.
    grown.Scale = static_cast<std::int32_t>(std::min(value + settings.Headroom, kLargest));
    SetIndicator(grown.UpperIndicator, IndicatorOf(grown.Scale, settings.UpperPerMille),
                 grown.Scale);
    SetIndicator(grown.LowerIndicator, IndicatorOf(grown.Scale, settings.LowerPerMille),
                 grown.Scale);
    return grown;
}

GaugeLook ValueGaugeLook(const GaugeSettings& settings, const GaugeRange& range, double needle) {
    GaugeLook look;
    look.Scale = range.Scale;
    look.LowerIndicator = range.LowerIndicator;
    look.UpperIndicator = range.UpperIndicator;
    look.MainTicks = settings.MainTicks;
    look.MinorTicks = kValueGaugeMinorTicks;
    look.Needle = needle;
    look.Dial = settings.Dial;
    look.ShowNumbers = true;
    look.Numbers = TickNumbers(range.Scale, settings.MainTicks);
    return look;
}

}  // namespace volt

/*
 * Keeps ggTime's scale, indicators, ticks, caption and needle in step with elapsed time by
 * choosing one of kTimeGaugeRanges on each call; Look hands these out as a captioned dial without
 * numbers.
 */
#include "monitor/time_gauge.h"

#include <string>

namespace volt {

namespace {

constexpr int kTimeGaugeMinorTicks = 1;  // half hours

}  // namespace

const TimeGaugeRange& TimeGaugeRangeFor(std::int32_t minutes) noexcept {
    const TimeGaugeRange* chosen = &kTimeGaugeRanges.front();
    for (const TimeGaugeRange& range : kTimeGaugeRanges) {
        // The last range reached wins, because the table ascends: 400 minutes passes 0, 180 and
        // 360 but not 600, so the 10h range is chosen.
        if (minutes >= range.FromMinutes) {
            chosen = &range;
        }
    }
    return *chosen;
}

void TimeGauge::SetTimeGaugeRange(std::int32_t seconds) noexcept {
    const std::int32_t minutes = seconds / 60;
    const TimeGaugeRange& chosen = TimeGaugeRangeFor(minutes);
    // Only a change of scale rewrites the range, so calls within one range move just the needle.
    if (range_.Scale != chosen.Range.Scale) {
        range_.Scale = chosen.Range.Scale;
        SetIndicator(range_.LowerIndicator, chosen.Range.LowerIndicator, range_.Scale);
        SetIndicator(range_.UpperIndicator, chosen.Range.UpperIndicator, range_.Scale);
        mainTicks_ = chosen.MainTicks;
        caption_ = chosen.Caption;
    }
    // Past 720 minutes the needle stays where it was.
    if (minutes <= range_.Scale) {
        needle_ = minutes;
    }
}

GaugeLook TimeGauge::Look() const {
    GaugeLook look;
    look.Scale = range_.Scale;
    look.LowerIndicator = range_.LowerIndicator;
    look.UpperIndicator = range_.UpperIndicator;
    look.MainTicks = mainTicks_;
    look.MinorTicks = kTimeGaugeMinorTicks;
    look.Needle = needle_;
    look.Dial = DialShape::ThreeQuarterArc;
    look.Caption = std::string(caption_);
    look.ShowNumbers = false;
    return look;
}

}  // namespace volt

/*
 * Appends one charger reading to a graph window's sample list and brings each plotted series up to
 * date. It seeds the ranges on the first sample and widens a range when a value reaches or leaves
 * it. It then adds the new point to every series, or asks the model to refill a series whose range
 * moved. Quantity and limit-line tables link each series to its header range members, and the two
 * callbacks of each append share those members by reference. CapacityTrack and TemperatureTrack
 * carry the smoothed values from one sample to the next. SetLimits and FormatValueLabels keep the
 * limit lines, their buttons and the label texts in step.
 */
#include "graph/sample_recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "appearance/color_scheme.h"
#include "common/time_text.h"
#include "graph/follower_step.h"
#include "graph/limit_settings.h"
#include "graph/run_title.h"
#include "graph/scale_mapping.h"

namespace volt {
namespace {

constexpr std::int32_t kSmallValue = 20;  // |x| below this widens by the "small" column

// One row of the widening table: x >= max gives max = RTZ(x + add, step), x < min gives
// min = RTZ(x - add, step), with the small-value column for |x| < 20.
struct WideningRule {
    std::int32_t SmallAdd;
    std::int32_t SmallStep;
    std::int32_t Add;
    std::int32_t Step;
};

// Example: a voltage of 1234 at or above VoltageMax gives RoundTowardZero(1334, 100) = 1300, and
// 1234 below VoltageMin gives RoundTowardZero(1134, 100) = 1100.
constexpr WideningRule kVoltageWidening{200, 100, 100, 100};  // 1/100 V
constexpr WideningRule kCurrentWidening{200, 10, 1000, 100};  // mA
constexpr WideningRule kCapacityWidening{50, 10, 500, 100};   // mAh
constexpr WideningRule kTemperatureWidening{10, 10, 20, 10};  // degrees

// Both tests run, so a value equal to both bounds moves both. Max widens on equality and min only
// when the value is strictly below it. The sum is formed in 64 bits and RoundTowardZero clamps it
// back to 32. Returns true when either bound was reassigned.
bool Widen(const WideningRule& rule, std::int32_t x, std::int32_t& min, std::int32_t& max) {
    // Strict bounds: only -19..19 use the small column. Example for temperature: x = 15 gives max
    // = RoundTowardZero(25, 10) = 20.
    const bool small = x > -kSmallValue && x < kSmallValue;
    const std::int32_t add = small ? rule.SmallAdd : rule.Add;
    const std::int32_t step = small ? rule.SmallStep : rule.Step;
    bool widened = false;
    if (x >= max) {
        max = RoundTowardZero(static_cast<std::int64_t>(x) + add, step);
        widened = true;
    }
    if (x < min) {
        min = RoundTowardZero(static_cast<std::int64_t>(x) - add, step);
        widened = true;
    }
    return widened;
}

// One plotted quantity: its series, the limit-line series redrawn with it when its range widens,
// its widening rule, its header range members and its colour entry. Current names itself as its
// limit line, which means it has none.
struct Quantity {
    SeriesKind Kind;
    SeriesKind LimitLine;
    const WideningRule* Rule;
    std::int32_t CgmHeader::*Min;
    std::int32_t CgmHeader::*Max;
    int ColorEntry;
};

// In the order the append treats them.
constexpr std::array<Quantity, 4> kQuantities = {{
    {SeriesKind::Voltage, SeriesKind::MaxLineVoltage, &kVoltageWidening, &CgmHeader::VoltageMin,
     &CgmHeader::VoltageMax, kVoltageColor},
    {SeriesKind::Current, SeriesKind::Current, &kCurrentWidening, &CgmHeader::CurrentMin,
     &CgmHeader::CurrentMax, kCurrentColor},
    {SeriesKind::Capacity, SeriesKind::MaxLineCapacity, &kCapacityWidening, &CgmHeader::CapacityMin,
     &CgmHeader::CapacityMax, kCapacityArea},
    {SeriesKind::Temperature, SeriesKind::MaxLineTemp, &kTemperatureWidening,
     &CgmHeader::TemperatureMin, &CgmHeader::TemperatureMax, kTemperatureColor},
}};

// A horizontal limit line: the header member holding the limit and the range of the quantity it is
// scaled against.
struct LimitLine {
    SeriesKind Kind;
    std::int32_t CgmHeader::*Limit;
    std::int32_t CgmHeader::*Min;
    std::int32_t CgmHeader::*Max;
    int ColorEntry;
    LimitButton Button;
};

// The order voltage, capacity, temperature matches the limits array that SetLimits pairs with this
// table by index.
constexpr std::array<LimitLine, 3> kLimitLines = {{
    {SeriesKind::MaxLineVoltage, &CgmHeader::VoltageLimit, &CgmHeader::VoltageMin,
     &CgmHeader::VoltageMax, kVoltageColor, LimitButton::Voltage},
    {SeriesKind::MaxLineCapacity, &CgmHeader::CapacityLimit, &CgmHeader::CapacityMin,
     &CgmHeader::CapacityMax, kCapacityColor, LimitButton::Capacity},
    {SeriesKind::MaxLineTemp, &CgmHeader::TemperatureLimit, &CgmHeader::TemperatureMin,
     &CgmHeader::TemperatureMax, kTemperatureColor, LimitButton::Temperature},
}};

// Marks the caption through EndTitle and removes the main window's channel references to this
// window, so no further samples are routed here.
void CloseRun(RecordingWindow& window) {
    window.SetCaption(EndTitle(window.Caption()));
    window.DetachFromChannels();
}

// Formats with exactly two decimals, then puts the user's separator in place of the point.
// Example: 12.5 with ',' gives "12,50".
std::string FixedTwo(double value, char decimalSeparator) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    std::string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

}  // namespace

// Integer division truncates toward zero, so positive values round down and negative ones round
// up. Example: (1334, 100) gives 1300 and (-3345, 100) gives -3300. A step of 0 returns the value
// unchanged, only clamped to the 32-bit range.
std::int32_t RoundTowardZero(std::int64_t value, std::int32_t step) noexcept {
    const std::int64_t rounded = step == 0 ? value : (value / step) * step;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(rounded, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

std::int32_t CelsiusToFahrenheit(std::int32_t celsius) noexcept {
    // 5 x (1.8 c + 32) = 9 c + 160 is exact; 9 c + 160 is never 2.5 off a multiple of 5, so
    // rounding to the nearest integer never meets a half.
    const std::int64_t fifths = 9 * static_cast<std::int64_t>(celsius) + 160;
    // Division and remainder both truncate toward zero, so negative values round symmetrically.
    // Example: 1 degree gives 169 fifths, which is 33 rest 4, so 34 (33.8). -21 degrees gives -29,
    // which is -5 rest -4, so -6 (-5.8).
    std::int64_t whole = fifths / 5;
    const std::int64_t rest = fifths % 5;
    if (rest >= 3) {
        ++whole;
    } else if (rest <= -3) {
        --whole;
    }
    return static_cast<std::int32_t>(whole);
}

// Order: refuse a full list, split off the Fahrenheit marker, append the node, seed the ranges on
// a first sample, add the quantity points, add the limit-line points, count the sample and update
// the labels.
bool AppendSample(GraphModel& model, RecordingWindow& window, std::uint8_t mode,
                  const SampleReading& reading) {
    GraphDocument& doc = model.Document();
    CgmHeader& h = doc.Header;
    // The tail is tested before appending, so once the last sample's time reaches kMaxSampleTime
    // the run is ended and this reading is dropped.
    if (doc.ListTail->TimeIndex >= kMaxSampleTime) {
        CloseRun(window);
        return false;
    }
    const bool fahrenheit = reading.Temperature >= kFahrenheitMarker;
    SampleValues values;
    values.Voltage = reading.Voltage;
    values.Current = reading.Current;
    values.Capacity = reading.Capacity;
    // Strips the marker: 1075 becomes 75. A negative Celsius reading stays below the marker and
    // keeps its sign, since % truncates.
    values.Temperature = reading.Temperature % kFahrenheitMarker;
    values.Cells = reading.Cells;
    const SampleRecord* node = AppendSampleNode(doc, values);
    if (node == nullptr) {
        CloseRun(window);
        window.ShowMessage(kOutOfMemoryMessage);
        return false;
    }
    // Set on every accepted sample, so the latest reading decides the header's unit.
    h.Fahrenheit = fahrenheit ? 1 : 0;

    // SampleCount is only raised at the end of this call, so this block runs for the first sample
    // alone. Mode 2 leaves 4 V of room above the first voltage and mode 1 leaves 4 V below it.
    // Example: 1200 in mode 2 gives 1100..1600. A step of 1 only clamps.
    if (h.SampleCount == 0) {
        const LimitSettings& limits = model.Limits();
        const std::int64_t v = values.Voltage;
        if (mode == 2) {
            h.VoltageMax = RoundTowardZero(v + 400, 1);
            h.VoltageMin = RoundTowardZero(v - 100, 1);
        } else if (mode == 1) {
            h.VoltageMax = RoundTowardZero(v + 100, 1);
            h.VoltageMin = RoundTowardZero(v - 400, 1);
        } else {
            h.VoltageMax = limits.VoltageMax;
            h.VoltageMin = limits.VoltageMin;
        }
        h.CurrentMax = limits.CurrentMax;
        h.CurrentMin = limits.CurrentMin;
        h.CapacityMax = limits.CapacityMax;
        h.CapacityMin = limits.CapacityMin;
        // The limit settings hold Celsius, so they are converted when the reading arrives in
        // Fahrenheit.
        h.TemperatureMax =
            fahrenheit ? CelsiusToFahrenheit(limits.TemperatureMax) : limits.TemperatureMax;
        h.TemperatureMin =
            fahrenheit ? CelsiusToFahrenheit(limits.TemperatureMin) : limits.TemperatureMin;
        // Seeding the followers with the first values makes smoothing start from the run's own
        // data, not from a value left by an earlier run.
        doc.CapacityTrack.store(values.Capacity, std::memory_order_relaxed);
        doc.TemperatureTrack.store(values.Temperature, std::memory_order_relaxed);
    }

    const ColorScheme& colors = model.Colors();
    const bool smoothing = IsOn(h.Smoothing);
    for (const Quantity& q : kQuantities) {
        const std::int32_t x = MeasuredValue(q.Kind, *node);
        // References into the header: the widening callback and the point callback share them, so
        // a range the first one widens is the range the second one scales against.
        std::int32_t& min = h.*q.Min;
        std::int32_t& max = h.*q.Max;
        std::atomic<std::int32_t>* follower = q.Kind == SeriesKind::Capacity ? &doc.CapacityTrack
                                              : q.Kind == SeriesKind::Temperature
                                                  ? &doc.TemperatureTrack
                                                  : nullptr;
        const LiveAppend outcome = model.Series(q.Kind).AppendLive(
            node->TimeIndex, [&] { return Widen(*q.Rule, x, min, max); },
            [&] {
                double axis = 0.0;
                // With smoothing, the follower steps toward x and the plotted point is the
                // follower, never below the axis bottom. Without smoothing, the follower is still
                // kept at x, so switching smoothing on continues from the latest value.
                if (follower != nullptr && smoothing) {
                    const std::int32_t moved =
                        MoveFollowerLive(follower->load(std::memory_order_relaxed), x,
                                         q.Kind == SeriesKind::Capacity);
                    follower->store(moved, std::memory_order_relaxed);
                    axis = std::max(ScaleToAxis(moved, min, max), 0.0);
                } else {
                    if (follower != nullptr) {
                        follower->store(x, std::memory_order_relaxed);
                    }
                    axis = ScaleToAxis(x, min, max);
                }
                return ChartPoint{static_cast<float>(axis), colors.Get(q.ColorEntry)};
            });
        // Both outcomes rebuild the whole series: a failed live append would leave a gap, and a
        // widened range changes the axis position of every earlier point.
        if (outcome == LiveAppend::RefillFailed) {
            model.StartSeriesRefill(q.Kind);
        } else if (outcome == LiveAppend::Widened) {
            model.StartSeriesRefill(q.Kind);
            // A limit line is drawn against its quantity's range: a line left on the old range
            // would show a step where the range changed, so it is rebuilt as well.
            if (q.LimitLine != q.Kind) {
                model.StartSeriesRefill(q.LimitLine);
            }
        }
    }

    // The widening callback always returns false, so limit lines never take the widened path.
    // Their point uses the ranges as the loop above left them.
    for (const LimitLine& line : kLimitLines) {
        const LiveAppend outcome = model.Series(line.Kind).AppendLive(
            node->TimeIndex, [] { return false; },
            [&] {
                return ChartPoint{
                    static_cast<float>(ScaleToAxis(h.*line.Limit, h.*line.Min, h.*line.Max)),
                    colors.Get(line.ColorEntry)};
            });
        if (outcome == LiveAppend::RefillFailed) {
            model.StartSeriesRefill(line.Kind);
        }
    }

    ++h.SampleCount;
    doc.Modified = kFlagOn;
    // The labels are not overwritten while PointerInPlot is on. The marker is added back so
    // FormatValueLabels can choose "F", and a Time of -1 shows "Direct".
    if (!IsOn(doc.PointerInPlot)) {
        window.ShowValueLabels({values.Voltage, values.Current, values.Capacity,
                                values.Temperature + (fahrenheit ? kFahrenheitMarker : 0), -1});
    }
    return true;
}

void SetRunInfo(GraphDocument& document, int channel, std::uint8_t mode,
                std::uint8_t batteryType) noexcept {
    // The cast keeps only the low 8 bits of the channel.
    document.Header.Channel = static_cast<std::uint8_t>(channel);
    document.Header.Mode = mode;
    document.Header.BatteryType = batteryType;
}

void SetLimits(GraphModel& model, std::int32_t voltageLimit, std::int32_t capacityLimit,
               std::int32_t temperatureLimit, std::int32_t /*fourth*/) {
    const std::array<std::int32_t, 3> limits = {voltageLimit, capacityLimit, temperatureLimit};
    CgmHeader& h = model.Document().Header;
    // Only a changed limit triggers a refill, so repeating the same limits on every tick costs no
    // redraw.
    for (std::size_t i = 0; i < kLimitLines.size(); ++i) {
        const LimitLine& line = kLimitLines[i];
        const std::int32_t value = limits[i];
        if (value != h.*line.Limit) {
            h.*line.Limit = value;
            model.StartSeriesRefill(line.Kind);
        }
        LimitButtonState& button = model.Button(line.Button);
        // The hint is only written for a non-zero limit, so a limit set to 0 hides the button and
        // leaves its old hint in place.
        button.Visible = value != 0;
        if (value != 0) {
            button.Hint = std::to_string(value);
        }
    }
}

// Example: voltage 1234 gives "12.34 V", current 1500 gives "1.50 A", and temperature 1075 gives
// "75 F" while -5 gives "-5 C".
ValueLabelTexts FormatValueLabels(const ValueLabelValues& values, char decimalSeparator) {
    ValueLabelTexts texts;
    texts.Voltage = FixedTwo(values.Voltage / 100.0, decimalSeparator) + " V";
    texts.Current = FixedTwo(values.Current / 1000.0, decimalSeparator) + " A";
    texts.Capacity = std::to_string(values.Capacity) + " mAh";
    texts.Temperature = values.Temperature < kFahrenheitMarker
                            ? std::to_string(values.Temperature) + " C"
                            : std::to_string(values.Temperature % kFahrenheitMarker) + " F";
    texts.Time = values.Time < 0 ? std::string("Direct") : TimeText(values.Time);
    return texts;
}

}  // namespace volt

#include <gtest/gtest.h>

#include "appearance/color_scheme.h"
#include "files/run_file.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/opened_run.h"

namespace volt {
namespace {

// A saved run of three samples with its curve switches and limits, as a file image.
std::vector<std::uint8_t> SavedRun() {
    ColorScheme colors;
    const LimitSettings limits = kDefaultLimitSettings;
    GraphModel saved(colors, limits);
    GraphDocument& doc = saved.Document();
    CgmHeader& h = doc.Header;
    h.VoltageMin = 1000;
    h.VoltageMax = 1300;
    h.CapacityMax = 1000;
    h.CurrentMax = 2000;
    h.TemperatureMax = 100;
    h.CurrentVisible = kFlagOff;
    h.VoltageLimit = 1260;
    h.VoltageLimitShown = kFlagOn;
    h.CapacityLimit = 0;
    h.TemperatureLimit = 45;
    h.TemperatureLimitShown = kFlagOff;
    for (int k = 1; k <= 3; ++k) {
        SampleValues v;
        v.Voltage = 1100 + k;
        v.Capacity = 100 * k;
        v.Temperature = 25;
        EXPECT_NE(AppendSampleNode(doc, v), nullptr);
        ++h.SampleCount;
    }
    return BuildRunFileImage(doc);
}

TEST(OpenedRun, CurvesAndLimitLinesAreRebuiltAndShownByTheLoadedFlags) {
    ColorScheme colors;
    const LimitSettings limits = kDefaultLimitSettings;
    GraphModel opened(colors, limits);
    ASSERT_EQ(LoadRunFile(opened.Document(), SavedRun()).Status, RunFileReadStatus::Loaded);
    FinishOpenedRun(opened);
    opened.JoinRefills();

    const struct {
        SeriesKind Kind;
        bool Visible;
    } cases[] = {
        {SeriesKind::Capacity, true},       {SeriesKind::Voltage, true},
        {SeriesKind::Current, false},       {SeriesKind::Temperature, true},
        {SeriesKind::MaxLineVoltage, true}, {SeriesKind::MaxLineCapacity, false},
        {SeriesKind::MaxLineTemp, false},
    };
    for (const auto& c : cases) {
        const ChartSeries& series = opened.Series(c.Kind);
        SCOPED_TRACE(std::string(SeriesTitle(c.Kind)));
        EXPECT_EQ(series.PointCount(), 3U);
        EXPECT_EQ(series.Visible(), c.Visible);
        EXPECT_TRUE(series.Live());
    }
    // The voltage limit line lies at 1260 on the 1000..1300 range, in whole axis units.
    EXPECT_EQ(opened.Series(SeriesKind::MaxLineVoltage).Value(2), 867.0);
    EXPECT_EQ(opened.Series(SeriesKind::Voltage).Value(0), 337.0);  // rounded to whole axis units

    // The buttons follow the loaded limits: shown with the limit as hint, hidden for none.
    EXPECT_EQ(opened.Button(LimitButton::Voltage), (LimitButtonState{true, "1260"}));
    EXPECT_FALSE(opened.Button(LimitButton::Capacity).Visible);
    EXPECT_EQ(opened.Button(LimitButton::Temperature), (LimitButtonState{true, "45"}));
    EXPECT_EQ(opened.Document().Modified, kFlagOff);
}

}  // namespace
}  // namespace volt

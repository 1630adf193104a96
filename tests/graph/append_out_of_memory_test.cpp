// A sample node that cannot be allocated closes the run with "Out of Memory"; a refill that
// cannot allocate its points is started again by the next sample. This program replaces the
// operators new so that they fail on request.

#include <gtest/gtest.h>

#include "allocation_failure_seam.h"
#include "graph/sample_recording.h"
#include "support/fake_windows.h"

namespace volt {
namespace {

TEST(AppendOutOfMemory, ClosesTheRunShowsTheMessageAndLeavesTheListAlone) {
    ColorScheme colors;
    LimitSettings limits = kDefaultLimitSettings;
    std::vector<std::string> log;
    test::FakeGraphWindow window(log, colors, limits, 0);
    window.CaptionText = "Discharge[Ch2,NiMh]  05/Mar 09:07 (>> Live <<)";
    SampleReading reading;
    reading.Voltage = 1200;
    ASSERT_TRUE(window.AppendSample(1, reading));
    log.clear();

    reading.Temperature = 1050;
    test::FailNothrowNew(true);
    const bool taken = window.AppendSample(1, reading);
    test::FailNothrowNew(false);

    EXPECT_FALSE(taken);
    const GraphDocument& doc = window.Model.Document();
    EXPECT_EQ(doc.Header.SampleCount, 1);
    EXPECT_EQ(doc.ListTail->TimeIndex, 1);
    EXPECT_EQ(doc.Header.Fahrenheit, 0);
    EXPECT_EQ(window.Model.Series(SeriesKind::Voltage).PointCount(), 1U);
    EXPECT_EQ(log,
              (std::vector<std::string>{"w0.AppendSample(1,1200)",
                                        "w0.SetCaption(Discharge[Ch2,NiMh]  05/Mar 09:07 [ END ])",
                                        "w0.DetachFromChannels", "w0.ShowMessage(Out of Memory)"}));
}

// A refill that runs out of memory leaves its series not live; without a new refill the curve
// would stay blank for the rest of the run, since the live append skips a series that is not.
TEST(AppendOutOfMemory, AFailedRefillIsStartedAgainByTheNextSample) {
    ColorScheme colors;
    LimitSettings limits = kDefaultLimitSettings;
    std::vector<std::string> log;
    test::FakeGraphWindow window(log, colors, limits, 0);
    SampleReading reading;
    reading.Voltage = 1200;
    ASSERT_TRUE(window.AppendSample(2, reading));
    ASSERT_TRUE(window.AppendSample(2, reading));
    GraphModel& model = window.Model;

    test::FailThrowingNewOnOtherThreads(true);
    model.StartSeriesRefill(SeriesKind::Voltage);
    model.StartSeriesRefill(SeriesKind::MaxLineVoltage);
    model.JoinRefills();
    test::FailThrowingNewOnOtherThreads(false);
    for (const SeriesKind kind : {SeriesKind::Voltage, SeriesKind::MaxLineVoltage}) {
        EXPECT_FALSE(model.Series(kind).Live());
        EXPECT_EQ(model.Series(kind).PointCount(), 0U);
    }

    reading.Voltage = 1210;
    ASSERT_TRUE(window.AppendSample(2, reading));
    model.JoinRefills();
    for (const SeriesKind kind : {SeriesKind::Voltage, SeriesKind::MaxLineVoltage}) {
        EXPECT_TRUE(model.Series(kind).Live());
        EXPECT_EQ(model.Series(kind).PointCount(), 3U);
    }
    // Live again: the next sample is appended at once.
    ASSERT_TRUE(window.AppendSample(2, reading));
    EXPECT_EQ(model.Series(SeriesKind::Voltage).PointCount(), 4U);
}

}  // namespace
}  // namespace volt

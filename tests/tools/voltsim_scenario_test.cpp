/*
 * Tests of the simulated charger's scenarios. Play advances one Scenario on a fixed time step and
 * keeps each Measure result. The tests check that names round trip and that seeds are
 * reproducible. They also check the shape of the charge, discharge and cycle runs, capacity fade,
 * and the idle supply.
 */
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace volt::sim {
namespace {

struct Sampled {
    double seconds;
    ChargerMeasurement m;
};

// Measurements every step seconds up to last.
std::vector<Sampled> Play(ScenarioKind kind, std::uint32_t seed, double step, double last,
                          double fadePercent = 0) {
    Scenario scenario(kind, seed, fadePercent);
    std::vector<Sampled> out;
    // Time only moves forward. With whole-number steps the sum stays exact, so last is included: 0
    // to 3600 by 30 gives 121 samples.
    for (double t = 0; t <= last; t += step) {
        scenario.AdvanceTo(t);
        out.push_back({t, scenario.Measure()});
    }
    return out;
}

// Compares only these seven fields; the limits and BatteryType are not compared.
bool SameMeasurement(const ChannelMeasurement& a, const ChannelMeasurement& b) {
    return a.Status == b.Status && a.Voltage == b.Voltage && a.Current == b.Current &&
           a.Capacity == b.Capacity && a.TemperatureC == b.TemperatureC && a.Cells == b.Cells &&
           a.InputVoltage == b.InputVoltage;
}

TEST(VoltsimScenario, NamesRoundTrip) {
    for (const char* name : {"lipo-charge", "nimh-discharge", "dual", "idle", "cycle"}) {
        const std::optional<ScenarioKind> kind = ParseScenario(name);
        ASSERT_TRUE(kind) << name;
        EXPECT_EQ(ScenarioName(*kind), name);
    }
    // Only full names parse; a prefix such as "lipo" is rejected.
    EXPECT_FALSE(ParseScenario("lipo"));
}

TEST(VoltsimScenario, SameSeedSameValuesOtherSeedOtherValues) {
    const auto a = Play(ScenarioKind::Dual, 7, 30, 3600);
    const auto b = Play(ScenarioKind::Dual, 7, 30, 3600);
    const auto c = Play(ScenarioKind::Dual, 8, 30, 3600);
    ASSERT_EQ(a.size(), b.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t ch = 0; ch < 2; ++ch) {
            EXPECT_TRUE(SameMeasurement(a[i].m[ch], b[i].m[ch])) << i;
            // Counts channel samples where seeds 7 and 8 differ. Requiring more than a.size() of
            // the 2 × a.size() entries means more than half must differ.
            differ += SameMeasurement(a[i].m[ch], c[i].m[ch]) ? 0 : 1;
        }
    }
    EXPECT_GT(differ, a.size());
}

TEST(VoltsimScenario, LipoChargeRunsConstantCurrentThenConstantVoltageToFull) {
    const auto run = Play(ScenarioKind::LipoCharge, 3, 10, 4 * 3600);
    const ChannelMeasurement& first = run.front().m[0];
    EXPECT_EQ(first.Status, 2);
    EXPECT_EQ(first.BatteryType, 1);
    EXPECT_EQ(first.Current, 220);
    EXPECT_EQ(first.VoltageLimit, 1260);
    // 2640 is 120 % of the 2200 mAh pack, and the 220 current is the test's 1C.
    EXPECT_EQ(first.CapacityLimit, 2640);
    EXPECT_EQ(first.TemperatureLimit, 45);

    double endOfCharge = -1;
    int maxCell = 0;
    int lastCapacity = 0;
    int previousCurrent = 220;
    int coolest = first.TemperatureC;
    int hottest = first.TemperatureC;
    for (const Sampled& s : run) {
        const ChannelMeasurement& ch1 = s.m[0];
        EXPECT_EQ(s.m[1].Status, 0) << s.seconds;  // channel 2 idle throughout
        EXPECT_EQ(s.m[1].BatteryType, 0);
        // Once the status leaves 2 it must be 0 with no current; endOfCharge keeps the first such
        // time.
        if (ch1.Status != 2) {
            if (endOfCharge < 0) {
                endOfCharge = s.seconds;
            }
            EXPECT_EQ(ch1.Status, 0) << s.seconds;
            EXPECT_EQ(ch1.Current, 0);
            continue;
        }
        const int cells = ch1.Cells[0] + ch1.Cells[1] + ch1.Cells[2];
        // The pack voltage must be within 3 of the three cells' sum, and every cell past the third
        // must read 0.
        EXPECT_NEAR(ch1.Voltage, cells, 3) << s.seconds;
        EXPECT_TRUE(
            std::all_of(ch1.Cells.begin() + 3, ch1.Cells.end(), [](int v) { return v == 0; }));
        // 1261 is the 12.60 V limit plus one digit.
        EXPECT_LE(ch1.Voltage, 1261) << s.seconds;
        // The current never rises: full current, then falling once the pack is at 12.60 V.
        EXPECT_LE(ch1.Current, previousCurrent) << s.seconds;
        previousCurrent = ch1.Current;
        EXPECT_GE(ch1.Capacity, lastCapacity);
        lastCapacity = ch1.Capacity;
        maxCell = std::max({maxCell, ch1.Cells[0], ch1.Cells[1], ch1.Cells[2]});
        const int spread = *std::max_element(ch1.Cells.begin(), ch1.Cells.begin() + 3) -
                           *std::min_element(ch1.Cells.begin(), ch1.Cells.begin() + 3);
        EXPECT_LE(spread, 6) << s.seconds;  // a little imbalance, no more
        coolest = std::min(coolest, ch1.TemperatureC);
        hottest = std::max(hottest, ch1.TemperatureC);
    }
    // About 1.1 h from 15 % at 1C with a constant-voltage tail; the pack took most of 2200 mAh.
    EXPECT_GT(endOfCharge, 0.8 * 3600);
    EXPECT_LT(endOfCharge, 1.6 * 3600);
    EXPECT_GT(lastCapacity, 1700);
    EXPECT_LT(lastCapacity, 2300);
    // The highest cell must reach 4.18 V and stay at or below 4.25 V.
    EXPECT_GE(maxCell, 418);
    EXPECT_LE(maxCell, 425);
    EXPECT_GE(hottest - coolest, 2);
    EXPECT_LE(hottest - coolest, 8);
    EXPECT_GE(coolest, 20);
}

TEST(VoltsimScenario, NimhDischargeSagsToTheCutOffThenIdles) {
    const auto run = Play(ScenarioKind::NimhDischarge, 3, 30, 3 * 3600);
    // This discharge runs on channel 2 (index 1); channel 1 stays idle.
    const ChannelMeasurement& first = run.front().m[1];
    EXPECT_EQ(first.Status, 1);
    EXPECT_EQ(first.BatteryType, 4);
    EXPECT_EQ(first.Current, 100);
    EXPECT_EQ(first.VoltageLimit, 600);
    EXPECT_GT(first.Voltage, 780);
    EXPECT_LT(first.Voltage, 840);
    int lowest = first.Voltage;
    double end = -1;
    for (const Sampled& s : run) {
        EXPECT_EQ(s.m[0].Status, 0);
        const ChannelMeasurement& ch2 = s.m[1];
        EXPECT_EQ(ch2.Cells, (std::array<int, kSimCells>{}));  // no balance lead
        if (ch2.Status == 1) {
            // A reading may sit up to 2 digits above the lowest so far.
            EXPECT_LE(ch2.Voltage, lowest + 2)
                << s.seconds;  // only sags (one digit of noise aside)
            lowest = std::min(lowest, ch2.Voltage);
        } else if (end < 0) {
            end = s.seconds;
        }
    }
    EXPECT_GE(lowest, 598);
    EXPECT_LT(lowest, 640);
    // The discharge must end between 5760 and 7920 seconds.
    EXPECT_GT(end, 1.6 * 3600);  // about 2000 mAh at 1 A
    EXPECT_LT(end, 2.2 * 3600);
    EXPECT_EQ(run.back().m[1].Status, 0);
}

TEST(VoltsimScenario, CycleChargesRestsDischargesRestsAndRepeats) {
    const auto run = Play(ScenarioKind::Cycle, 5, 30, 6 * 3600);
    std::vector<int> statuses;
    for (const Sampled& s : run) {
        // Collapses consecutive equal statuses, so the list holds one entry per status change.
        if (statuses.empty() || statuses.back() != s.m[0].Status) {
            statuses.push_back(s.m[0].Status);
        }
        EXPECT_EQ(s.m[1].Status, 0);
    }
    ASSERT_GE(statuses.size(), 5u);
    EXPECT_EQ(std::vector<int>(statuses.begin(), statuses.begin() + 5),
              (std::vector<int>{2, 0, 1, 0, 2}));
}

// The capacity each run of one status reached, in order.
std::vector<int> RunCapacities(const std::vector<Sampled>& run, int status) {
    // A new entry starts whenever the status is entered, and it keeps the last capacity of that
    // run. previous starts at 0, so a run of the wanted status at t = 0 counts. For example,
    // statuses 1, 1, 0, 1 give two entries for status 1.
    std::vector<int> capacities;
    int previous = 0;
    for (const Sampled& s : run) {
        const ChannelMeasurement& m = s.m[0];
        if (m.Status == status) {
            if (previous != status) {
                capacities.push_back(0);
            }
            capacities.back() = m.Capacity;
        }
        previous = m.Status;
    }
    return capacities;
}

TEST(VoltsimScenario, FadeTakesItsShareOfEachCycleAfterTheFirst) {
    // A 2 s step over 12 hours with 2 % fade per cycle.
    const auto faded = Play(ScenarioKind::Cycle, 5, 2, 12 * 3600, 2.0);
    const std::vector<int> discharges = RunCapacities(faded, 1);
    ASSERT_GE(discharges.size(), 4u);
    // Each ratio to the run before must be 0.98 ± 0.006. Entry 0 is only the base, and the last
    // entry is skipped.
    for (std::size_t i = 1; i + 1 < discharges.size(); ++i) {  // the last may be cut off
        EXPECT_NEAR(static_cast<double>(discharges[i]) / discharges[i - 1], 0.98, 0.006) << i;
    }
    // Without fade the discharges stay the same.
    const std::vector<int> steady = RunCapacities(Play(ScenarioKind::Cycle, 5, 2, 12 * 3600), 1);
    ASSERT_GE(steady.size(), 4u);
    // Only steady[2] against steady[1] is compared, to within 0.006 of 1.
    EXPECT_NEAR(static_cast<double>(steady[2]) / steady[1], 1.0, 0.006);
}

TEST(VoltsimScenario, IdleHasNoBatteriesAndASteadySupply) {
    for (const Sampled& s : Play(ScenarioKind::Idle, 1, 60, 600)) {
        for (const ChannelMeasurement& ch : s.m) {
            EXPECT_EQ(ch.Status, 0);
            EXPECT_EQ(ch.Voltage, 0);
            // The supply stays within one digit of 1500 (15.00 V).
            EXPECT_NEAR(ch.InputVoltage, 1500, 1);
        }
    }
}

}  // namespace
}  // namespace volt::sim

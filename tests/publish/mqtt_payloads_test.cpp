/*
 * Pins the exact JSON text that the MQTT publisher sends: string escaping, the two number forms,
 * and the state, run start, run end and alert payloads built from them. Every payload is compared
 * byte for byte, so any change to key order, spacing or number form fails here. Integer readings
 * held in hundredths come out through HundredthsText. RunSummary doubles use JsonNumber's shortest
 * form. Channels are 0-based in the structs and 1-based in the JSON.
 */
#include "publish/mqtt_payloads.h"

#include <gtest/gtest.h>

#include <string>

#include "publish/json_object.h"

namespace volt {
namespace {

TEST(JsonText, EscapesWhatJsonRequiresAndReplacesBrokenUtf8) {
    // Each case pairs the raw input with the complete expected JSON literal, surrounding quotes
    // included.
    struct Case {
        std::string Text;
        std::string Json;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
        {"a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {std::string("\x01\x1F", 2), R"("\u0001\u001f")"},
        {"3S \xC2\xB0"
         "C \xE2\x82\xAC",
         "\"3S \xC2\xB0"
         "C \xE2\x82\xAC\""},  // UTF-8 kept
        {"bad \xFF end", "\"bad \xEF\xBF\xBD end\""},
        {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    // The streamed input names the failing case in the test output.
    for (const Case& c : cases) {
        EXPECT_EQ(JsonString(c.Text), c.Json) << c.Text;
    }
}

TEST(JsonNumbers, HundredthsHaveTwoDecimalsAndDoublesTheShortestText) {
    // Hundredths are written as a whole part and two zero-padded digits, with the sign written
    // separately. That is why -5 keeps its minus as -0.05 although its whole part is 0.
    EXPECT_EQ(HundredthsText(1260), "12.60");
    EXPECT_EQ(HundredthsText(5), "0.05");
    EXPECT_EQ(HundredthsText(-250), "-2.50");
    EXPECT_EQ(HundredthsText(-5), "-0.05");
    EXPECT_EQ(HundredthsText(0), "0.00");
    // Doubles get the shortest text that reads back to the same value, with .0 added to whole
    // numbers. 0.1 + 0.2 needs all seventeen digits, and infinity, which JSON cannot hold, becomes
    // null.
    EXPECT_EQ(JsonNumber(12.6), "12.6");
    EXPECT_EQ(JsonNumber(12.0), "12.0");
    EXPECT_EQ(JsonNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(JsonNumber(1.0 / 0.0), "null");
}

// A charging reading in the device's integer units: voltages and current in hundredths, and each
// cell in hundredths of a volt. The title contains quotes so that escaping is exercised.
PublishedState ChargingLipo() {
    PublishedState s;
    s.Channel = 0;
    s.Status = 2;
    s.BatteryType = "LiPo";
    s.Voltage = 1260;
    s.Current = 250;
    s.Capacity = 1200;
    s.Temperature = 25;
    s.InputVoltage = 1520;
    s.ElapsedSeconds = 754;
    s.Cells = {420, 419, 421};
    s.Title = "Charge 3S \"blue\"";
    return s;
}

TEST(StatePayload, CarriesTheReadoutInSiUnitsByteForByte) {
    // Traced: Voltage 1260 gives 12.60, Channel 0 is published as 1, and Status 2 reads as charge.
    // The cell spread is the highest cell minus the lowest, 421 - 419 = 2 hundredths, that is 20
    // mV.
    EXPECT_EQ(StatePayload(ChargingLipo()),
              R"({"v":1,"channel":1,"status":"charge","battery_type":"LiPo","voltage_v":12.60,)"
              R"("current_a":2.50,"capacity_mah":1200,"temperature":25,"temperature_unit":"C",)"
              R"("input_voltage_v":15.20,"elapsed_s":754,"cells_v":[4.20,4.19,4.21],)"
              R"("cell_spread_mv":20,"title":"Charge 3S \"blue\""})");

    // A discharge in Fahrenheit on channel 2, a cell gap, no run, and an idle channel.
    PublishedState d = ChargingLipo();
    d.Channel = 1;
    d.Status = 1;
    d.BatteryType = "NiMh";
    // Negative current keeps its sign after conversion: -150 gives -1.50.
    d.Current = -150;
    // A temperature of 1077 comes out as 77 with unit F, whereas 25 above stayed 25 with unit C.
    d.Temperature = 1077;
    // Zero cells are left out of the spread, so only 130 and 128 count and the spread is 20 mV
    // again. The zero cells still appear as 0.00 in cells_v.
    d.Cells = {0, 130, 0, 128};
    d.Title.clear();
    EXPECT_EQ(StatePayload(d),
              R"({"v":1,"channel":2,"status":"discharge","battery_type":"NiMh","voltage_v":12.60,)"
              R"("current_a":-1.50,"capacity_mah":1200,"temperature":77,"temperature_unit":"F",)"
              R"("input_voltage_v":15.20,"elapsed_s":754,"cells_v":[0.00,1.30,0.00,1.28],)"
              R"("cell_spread_mv":20,"title":""})");

    // A status number with no name falls back to status followed by the number. An empty cell list
    // gives a null spread rather than 0.
    PublishedState idle;
    idle.Status = 3;
    EXPECT_EQ(StatePayload(idle),
              R"({"v":1,"channel":1,"status":"status3","battery_type":"","voltage_v":0.00,)"
              R"("current_a":0.00,"capacity_mah":0,"temperature":0,"temperature_unit":"C",)"
              R"("input_voltage_v":0.00,"elapsed_s":0,"cells_v":[],"cell_spread_mv":null,)"
              R"("title":""})");
}

// Summary figures are already doubles and SI units. complete is left at its default, which the
// expected text shows as true.
RunSummary ChargeSummary() {
    RunSummary s;
    s.samples = 601;
    s.duration_s = 600;
    s.capacity_mah = 1100;
    s.energy_wh = 12.5;
    s.mean_voltage_v = 12.1;
    s.min_voltage_v = 11.1;
    s.max_voltage_v = 12.6;
    s.peak_current_a = 2.0;
    s.peak_temperature = 31;
    s.cells_used = 3;
    s.end_cell_spread_mv = 10;
    s.max_cell_spread_mv = 30;
    return s;
}

TEST(RunPayloads, StartAndEndWithTheLibrarysSummaryByteForByte) {
    PublishedRunStart start;
    start.Channel = 0;
    start.Mode = 2;
    start.BatteryType = "LiPo";
    start.Title = "LiPo 3S";
    // The start fields are zero-padded into an ISO 8601 date and time with no zone suffix.
    start.Start = {2026, 12, 13, 9, 7, 5};
    // Mode uses the same names as status: 2 is charge and 1 is discharge.
    EXPECT_EQ(RunStartedPayload(start),
              R"({"v":1,"event":"started","channel":1,"mode":"charge","battery_type":"LiPo",)"
              R"("title":"LiPo 3S","start":"2026-12-13T09:07:05"})");

    PublishedRunEnd end;
    end.Channel = 1;
    end.Mode = 1;
    end.BatteryType = "NiMh";
    end.Title = "Pack A";
    end.File = "Run0001.cgm";
    end.Summary = ChargeSummary();
    // The summary is nested as its own object. peak_current_a 2.0 keeps its .0 from JsonNumber,
    // and the object gains a temperature_unit.
    EXPECT_EQ(RunEndedPayload(end),
              R"({"v":1,"event":"ended","channel":2,"mode":"discharge","battery_type":"NiMh",)"
              R"("title":"Pack A","file":"Run0001.cgm","summary":{"samples":601,)"
              R"("duration_s":600,"capacity_mah":1100,"energy_wh":12.5,"mean_voltage_v":12.1,)"
              R"("min_voltage_v":11.1,"max_voltage_v":12.6,"peak_current_a":2.0,)"
              R"("peak_temperature":31,"temperature_unit":"C","cells_used":3,)"
              R"("end_cell_spread_mv":10,"max_cell_spread_mv":30,"complete":true}})");

    // A run file cut short: no figures.
    end.Summary = {};
    // An incomplete summary drops every figure and carries only the sample count, complete:false
    // and the declared count.
    end.Summary.samples = 40;
    end.Summary.complete = false;
    end.Summary.declared_samples = 41;
    EXPECT_EQ(SummaryObject(end.Summary),
              R"({"samples":40,"complete":false,"declared_samples":41})");

    RunSummary oneCell = ChargeSummary();
    // With no end spread the key stays in its place with null, so the object keeps the same shape.
    oneCell.end_cell_spread_mv.reset();
    EXPECT_NE(SummaryObject(oneCell).find(R"("end_cell_spread_mv":null,)"), std::string::npos);
}

// Each alert kind carries its value in its own form. Temperature is in whole degrees with the unit
// taken from Fahrenheit. Cell limits are converted from hundredths to volts, with the cell number
// placed before the value. Spread is in whole mV. A run end replaces value, threshold and unit
// with the nested summary.
TEST(AlertPayload, NamesTheKindAndItsValuesWithTheirUnit) {
    AlertEvent hot;
    hot.Id = 7;
    hot.Channel = 0;
    hot.Kind = AlertKind::Temperature;
    hot.When = {2026, 12, 13, 17, 30, 0};
    hot.RunTitle = "LiPo 3S";
    hot.Text =
        "Temperature 46 \xC2\xB0"
        "C reached the limit of 45 \xC2\xB0"
        "C";
    hot.Value = 46;
    hot.Threshold = 45;

    AlertEvent cell = hot;
    cell.Id = 8;
    cell.Channel = 1;
    cell.Kind = AlertKind::CellHigh;
    cell.Text = "Cell 2 at 4.35 V";
    // 435 hundredths are published as 4.35 with unit V, and the threshold 422 becomes 4.22.
    cell.Value = 435;
    cell.Threshold = 422;
    cell.Cell = 2;

    AlertEvent spread = hot;
    spread.Kind = AlertKind::CellSpread;
    spread.Text = "Spread";
    spread.Value = 45;
    spread.Threshold = 30;

    AlertEvent ended = hot;
    ended.Kind = AlertKind::RunEnded;
    ended.Text = "Charge ended";
    // With Fahrenheit false, the nested summary's temperature_unit is C.
    ended.Fahrenheit = false;
    // A default summary with one sample shows every figure at zero, doubles as 0.0, and the unset
    // end spread as null.
    ended.Summary = RunSummary{};
    ended.Summary->samples = 1;

    struct Case {
        AlertEvent Event;
        std::string Json;
    };
    const Case cases[] = {
        {hot, R"({"v":1,"id":7,"kind":"temperature","channel":1,"time":"2026-12-13T17:30:00",)"
              R"("title":"LiPo 3S","text":"Temperature 46 °C reached the limit of 45 °C",)"
              R"("value":46,"threshold":45,"unit":"C"})"},
        {cell, R"({"v":1,"id":8,"kind":"cell_high","channel":2,"time":"2026-12-13T17:30:00",)"
               R"("title":"LiPo 3S","text":"Cell 2 at 4.35 V","cell":2,"value":4.35,)"
               R"("threshold":4.22,"unit":"V"})"},
        {spread, R"({"v":1,"id":7,"kind":"cell_spread","channel":1,"time":"2026-12-13T17:30:00",)"
                 R"("title":"LiPo 3S","text":"Spread","value":45,"threshold":30,"unit":"mV"})"},
        {ended, R"({"v":1,"id":7,"kind":"run_ended","channel":1,"time":"2026-12-13T17:30:00",)"
                R"("title":"LiPo 3S","text":"Charge ended","summary":{"samples":1,)"
                R"("duration_s":0,"capacity_mah":0,"energy_wh":0.0,"mean_voltage_v":0.0,)"
                R"("min_voltage_v":0.0,"max_voltage_v":0.0,"peak_current_a":0.0,)"
                R"("peak_temperature":0,"temperature_unit":"C","cells_used":0,)"
                R"("end_cell_spread_mv":null,"max_cell_spread_mv":0,"complete":true}})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlertPayload(c.Event), c.Json);
    }
}

}  // namespace
}  // namespace volt

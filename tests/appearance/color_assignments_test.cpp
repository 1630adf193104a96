// The three apply tables against the design's steps, written out here by the entries' names, and
// what must hold across them: which entries the windows read at all, and no element that takes
// the same property twice (the later step would hide the earlier one).

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "appearance/cell_colors.h"
#include "appearance/graph_colors.h"
#include "appearance/main_colors.h"
#include "graph/series_kind.h"

namespace volt {
namespace {

// One step of the design: its elements, in order, take one property, from one entry each.
struct Step {
    // Element names in the order the step paints them.
    std::vector<std::string> Elements;
    ColorProperty Property;
    std::vector<std::string> Labels;  // one for all elements, or one per element
};

// Names prefix+i+suffix for i from `from` to `to` inclusive: Numbered("value", 1, 6, "p") gives
// value1p up to value6p.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to,
                                  const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        names.push_back(prefix + std::to_string(i) + suffix);
    }
    return names;
}

// Concatenates any number of string vectors in argument order, using a fold over the comma
// operator.
template <typename... Lists>
std::vector<std::string> Joined(Lists... lists) {
    std::vector<std::string> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// The table as (element, property, label) in order, the bold steps with no label.
std::vector<std::tuple<std::string, ColorProperty, std::string>> Flatten(
    const std::vector<Step>& steps) {
    std::vector<std::tuple<std::string, ColorProperty, std::string>> rows;
    for (const Step& step : steps) {
        for (std::size_t i = 0; i < step.Elements.size(); ++i) {
            // One label serves every element of the step; otherwise label i goes with element i. A
            // step with no labels gives an empty label.
            const std::string label =
                step.Labels.empty() ? "" : step.Labels[step.Labels.size() == 1 ? 0 : i];
            rows.emplace_back(step.Elements[i], step.Property, label);
        }
    }
    return rows;
}

// Reduces the real table to the same rows, turning each entry number into its label so the two
// lists compare element by element.
std::vector<std::tuple<std::string, ColorProperty, std::string>> Flatten(
    std::span<const ColorAssignment> table) {
    std::vector<std::tuple<std::string, ColorProperty, std::string>> rows;
    for (const ColorAssignment& a : table) {
        rows.emplace_back(std::string(a.Element), a.Property, std::string(ColorLabel(a.Entry)));
    }
    return rows;
}

using P = ColorProperty;

// The main window's steps in order. fm13 is left out of the second step, which covers fm3 to fm12
// and then fm14.
const std::vector<Step> kMainSteps = {
    {{"gbk"}, P::Background, {"GuageArea"}},
    {Joined(Numbered("fm", 3, 12), std::vector<std::string>{"fm14"}),
     P::Background,
     {"GuageBackground"}},
    {{"ggVoltage", "ggCurrent", "ggCapacity", "ggTemperature", "ggInputVoltage", "ggTime"},
     P::GaugeFace,
     {"GuageBackground"}},
    {Joined(std::vector<std::string>{"glVoltage", "glCurrent", "glCapacity", "glTemperature",
                                     "glInputVoltage"},
            Numbered("value", 1, 6, "p")),
     P::Background,
     {"GuageValueBackground"}},
    {Numbered("ttl", 1, 13, "p"), P::Background, {"GuageTitleBackground"}},
    {Numbered("tl", 1, 13), P::TextColor, {"GuageTitleFont"}},
    {{"glVoltage", "glCurrent", "glCapacity", "glTemperature", "glDuration", "glInputVoltage"},
     P::TextColor,
     {"Voltage", "Current", "Capacity", "Temperature", "Duration", "InputVoltage"}},
    {Numbered("ggCell", 1, 12), P::Background, {"IndividualVoltage"}},
};

// The graph window's five readouts take three steps: a shared background, one text entry each,
// then bold with no entry.
const std::vector<std::string> kReadouts = {"ccTime", "ccVoltage", "ccCurrent", "ccCapacity",
                                            "ccTemperature"};
// The series step pairs seven elements with seven labels. The three max lines reuse the Voltage,
// Capacity and Temperature labels of their series.
const std::vector<Step> kGraphSteps = {
    {kReadouts, P::Background, {"GuageValueBackground"}},
    {kReadouts, P::TextColor, {"Duration", "Voltage", "Current", "Capacity", "Temperature"}},
    {kReadouts, P::BoldFont, {}},
    {{"ValueP", "smailp"}, P::Background, {"GuageArea"}},
    {{"ct"}, P::Background, {"GraphBackground"}},
    {{"Capacity", "Voltage", "Current", "Temperature", "MaxLineVoltage", "MaxLineCapacity",
      "MaxLineTemp"},
     P::SeriesColor,
     {"CapacityArea", "Voltage", "Current", "Temperature", "Voltage", "Capacity", "Temperature"}},
};

// lv and cv rows take both a background and a text colour; that is allowed, since no element may
// take the same property twice but may take two different ones.
const std::vector<Step> kCellSteps = {
    {{"tp1", "tp2"}, P::Background, {"CELLTitle"}},
    {{"lttp", "cttp"}, P::TextColor, {"CELLTitleFont"}},
    {{"t1", "t2"}, P::TextColor, {"CELLIDFont"}},
    {{"p1"}, P::Background, {"CELLLastPanel"}},
    {{"p2"}, P::Background, {"CELLCursorPanel"}},
    {Joined(Numbered("c", 1, 12), Numbered("d", 1, 12)), P::TextColor, {"CELLIDFont"}},
    {Numbered("lv", 1, 12), P::Background, {"CELLLastValue"}},
    {Numbered("cv", 1, 12), P::Background, {"CELLCursor"}},
    {Numbered("lv", 1, 12), P::TextColor, {"CELLLastValueFont"}},
    {Numbered("cv", 1, 12), P::TextColor, {"CELLCursorFont"}},
};

// Each table is compared with its flattened steps, row for row.
TEST(ColorAssignments, EachTableIsTheDesignsStepsInOrder) {
    const struct {
        const char* Name;
        std::span<const ColorAssignment> Table;
        const std::vector<Step>& Steps;
    } cases[] = {
        {"ApplyMainColors", kMainColorAssignments, kMainSteps},
        {"ApplyGraphColors", kGraphColorAssignments, kGraphSteps},
        {"ApplyCellColors", kCellColorAssignments, kCellSteps},
    };
    for (const auto& c : cases) {
        const auto expected = Flatten(c.Steps);
        const auto actual = Flatten(c.Table);
        // Sizes are asserted first, so the row loop never indexes past the shorter list; a
        // mismatch names the table and the row.
        ASSERT_EQ(actual.size(), expected.size()) << c.Name;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], expected[i]) << c.Name << ", row " << i;
        }
    }
}

TEST(ColorAssignments, NoElementTakesAPropertyTwice) {
    for (const std::span<const ColorAssignment> table :
         {std::span<const ColorAssignment>(kMainColorAssignments),
          std::span<const ColorAssignment>(kGraphColorAssignments),
          std::span<const ColorAssignment>(kCellColorAssignments)}) {
        // Pairs are checked within one table only; the same element name may appear in another
        // window's table.
        std::set<std::pair<std::string_view, ColorProperty>> seen;
        for (const ColorAssignment& a : table) {
            // emplace returns false on a repeated pair, and the element is named in the failure.
            EXPECT_TRUE(seen.emplace(a.Element, a.Property).second) << a.Element;
        }
    }
}

// The apply operations read every entry that paints a window element, except the six that the
// RUN button, the LINK lamp and the channel buttons read when they paint; entries 30 to 40
// paint nothing.
TEST(ColorAssignments, TheTablesReadEveryWindowEntryAndNoSpareOne) {
    std::set<int> read;
    for (const std::span<const ColorAssignment> table :
         {std::span<const ColorAssignment>(kMainColorAssignments),
          std::span<const ColorAssignment>(kGraphColorAssignments),
          std::span<const ColorAssignment>(kCellColorAssignments)}) {
        for (const ColorAssignment& a : table) {
            // Bold steps carry no colour, so they must use kNoColorEntry and are left out of the
            // set of entries read.
            if (a.Property == ColorProperty::BoldFont) {
                EXPECT_EQ(a.Entry, kNoColorEntry);
            } else {
                read.insert(a.Entry);
            }
        }
    }
    // Expected is entries 1 to 29 minus the six that the controls read themselves, compared as
    // sets, so it does not matter how often an entry is read.
    std::set<int> expected;
    for (int entry = 1; entry <= 29; ++entry) {
        expected.insert(entry);
    }
    for (const int own : {kLinkOn, kLinkOff, kRunOn, kRunOff, kSelectChannel, kUnSelectedChannel}) {
        expected.erase(own);
    }
    EXPECT_EQ(read, expected);
}

// Every series-colour element must be the title of a series kind, and together they must cover all
// kSeriesKindCount kinds.
TEST(ColorAssignments, SeriesStepsNameTheChartsSeries) {
    std::set<SeriesKind> kinds;
    for (const ColorAssignment& a : kGraphColorAssignments) {
        if (a.Property == ColorProperty::SeriesColor) {
            const std::optional<SeriesKind> kind = SeriesKindTitled(a.Element);
            ASSERT_TRUE(kind.has_value()) << a.Element;
            kinds.insert(*kind);
        }
    }
    EXPECT_EQ(kinds.size(), kSeriesKindCount);
}

}  // namespace
}  // namespace volt

/*
 * Lists the element name, property and colour-scheme entry for each colour step of the main
 * window's top panel, as data only. Backgrounds are grouped before the texts that stand on them.
 * Several elements appear twice, once for their background and once for their text colour. The top
 * strip's name is a named constant, usable wherever that element must be found by name. Every
 * element is identified only by its name as text, so each name must match the window's own element
 * of that name exactly.
 */
#pragma once
// ApplyMainColors: which scheme entry paints which element of the main window's top panel, in
// the order the colours are applied; every open graph window follows (graph_colors.h). The panel
// keeps what was applied until the next apply, so a trial colour of the colour dialog stays on
// screen after the table is restored.

#include <array>
#include <string_view>

#include "appearance/color_assignment.h"
#include "appearance/color_scheme.h"

namespace volt {

// The top strip panel, the top panel itself.
inline constexpr std::string_view kTopStripName = "gbk";

// Each title caption tlN has a panel ttlNp here, and kTextBackdrops pairs them so the caption is
// read against that panel; a new title needs all three entries. glDuration gets a text colour but
// no background, so it reads against value6p. The value texts use the same quantity entries as the
// graph window's readouts, so a quantity has one colour in both windows. The twelve ggCell bars
// match the twelve cell voltages per channel in kCellCount.
inline constexpr auto kMainColorAssignments = std::to_array<ColorAssignment>({
    // 1: the top strip
    {kTopStripName, ColorProperty::Background, kGuageArea},
    // 2: frame panels
    {"fm3", ColorProperty::Background, kGuageBackground},
    {"fm4", ColorProperty::Background, kGuageBackground},
    {"fm5", ColorProperty::Background, kGuageBackground},
    {"fm6", ColorProperty::Background, kGuageBackground},
    {"fm7", ColorProperty::Background, kGuageBackground},
    {"fm8", ColorProperty::Background, kGuageBackground},
    {"fm9", ColorProperty::Background, kGuageBackground},
    {"fm10", ColorProperty::Background, kGuageBackground},
    {"fm11", ColorProperty::Background, kGuageBackground},
    {"fm12", ColorProperty::Background, kGuageBackground},
    {"fm14", ColorProperty::Background, kGuageBackground},
    // 3: dial faces
    {"ggVoltage", ColorProperty::GaugeFace, kGuageBackground},
    {"ggCurrent", ColorProperty::GaugeFace, kGuageBackground},
    {"ggCapacity", ColorProperty::GaugeFace, kGuageBackground},
    {"ggTemperature", ColorProperty::GaugeFace, kGuageBackground},
    {"ggInputVoltage", ColorProperty::GaugeFace, kGuageBackground},
    {"ggTime", ColorProperty::GaugeFace, kGuageBackground},
    // 4: value labels (glDuration stays see-through) and value panels
    {"glVoltage", ColorProperty::Background, kGuageValueBackground},
    {"glCurrent", ColorProperty::Background, kGuageValueBackground},
    {"glCapacity", ColorProperty::Background, kGuageValueBackground},
    {"glTemperature", ColorProperty::Background, kGuageValueBackground},
    {"glInputVoltage", ColorProperty::Background, kGuageValueBackground},
    {"value1p", ColorProperty::Background, kGuageValueBackground},
    {"value2p", ColorProperty::Background, kGuageValueBackground},
    {"value3p", ColorProperty::Background, kGuageValueBackground},
    {"value4p", ColorProperty::Background, kGuageValueBackground},
    {"value5p", ColorProperty::Background, kGuageValueBackground},
    {"value6p", ColorProperty::Background, kGuageValueBackground},
    // 5: title panels
    {"ttl1p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl2p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl3p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl4p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl5p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl6p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl7p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl8p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl9p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl10p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl11p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl12p", ColorProperty::Background, kGuageTitleBackground},
    {"ttl13p", ColorProperty::Background, kGuageTitleBackground},
    // 6: titles
    {"tl1", ColorProperty::TextColor, kGuageTitleFont},
    {"tl2", ColorProperty::TextColor, kGuageTitleFont},
    {"tl3", ColorProperty::TextColor, kGuageTitleFont},
    {"tl4", ColorProperty::TextColor, kGuageTitleFont},
    {"tl5", ColorProperty::TextColor, kGuageTitleFont},
    {"tl6", ColorProperty::TextColor, kGuageTitleFont},
    {"tl7", ColorProperty::TextColor, kGuageTitleFont},
    {"tl8", ColorProperty::TextColor, kGuageTitleFont},
    {"tl9", ColorProperty::TextColor, kGuageTitleFont},
    {"tl10", ColorProperty::TextColor, kGuageTitleFont},
    {"tl11", ColorProperty::TextColor, kGuageTitleFont},
    {"tl12", ColorProperty::TextColor, kGuageTitleFont},
    {"tl13", ColorProperty::TextColor, kGuageTitleFont},
    // 7: value texts, each in its quantity's colour
    {"glVoltage", ColorProperty::TextColor, kVoltageColor},
    {"glCurrent", ColorProperty::TextColor, kCurrentColor},
    {"glCapacity", ColorProperty::TextColor, kCapacityColor},
    {"glTemperature", ColorProperty::TextColor, kTemperatureColor},
    {"glDuration", ColorProperty::TextColor, kDurationColor},
    {"glInputVoltage", ColorProperty::TextColor, kInputVoltageColor},
    // 8: cell bars
    {"ggCell1", ColorProperty::Background, kIndividualVoltage},
    {"ggCell2", ColorProperty::Background, kIndividualVoltage},
    {"ggCell3", ColorProperty::Background, kIndividualVoltage},
    {"ggCell4", ColorProperty::Background, kIndividualVoltage},
    {"ggCell5", ColorProperty::Background, kIndividualVoltage},
    {"ggCell6", ColorProperty::Background, kIndividualVoltage},
    {"ggCell7", ColorProperty::Background, kIndividualVoltage},
    {"ggCell8", ColorProperty::Background, kIndividualVoltage},
    {"ggCell9", ColorProperty::Background, kIndividualVoltage},
    {"ggCell10", ColorProperty::Background, kIndividualVoltage},
    {"ggCell11", ColorProperty::Background, kIndividualVoltage},
    {"ggCell12", ColorProperty::Background, kIndividualVoltage},
});

}  // namespace volt

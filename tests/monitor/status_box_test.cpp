/*
 * Checks the status box's texts and background. StatusTexts maps a status number and a
 * battery-type index to two strings, taking type names from a BatteryTypeNames table whose entries
 * Set can replace. ChannelStatusBox picks a status background for a ChannelState. Numbers with no
 * name give empty text rather than an error.
 */
#include "monitor/status_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace volt {
namespace {

// Status 0 blanks both texts even for a known type. Status 3 or more, or type 40, gives empty
// text. StatusTexts alone never sets a background.
TEST(StatusBox, TextsOfAStatusAndBatteryType) {
    BatteryTypeNames names;
    struct Case {
        std::uint8_t Status;
        std::uint8_t BatteryType;
        std::string StatusText;
        std::string BatteryText;
    };
    const Case cases[] = {
        {0, 1, "", ""},               // idle empties both
        {1, 4, "Discharge", "NiMh"},  //
        {2, 1, "Charge", "LiPo"},     //
        {3, 2, "", "LiFe(A123)"},     // the fourth state has no name
        {9, 1, "", "LiPo"},           // nor has a state beyond it
        {2, 40, "Charge", ""},        // nor a type beyond the names
    };
    for (const Case& c : cases) {
        const StatusBoxLook look = StatusTexts(c.Status, c.BatteryType, names);
        EXPECT_EQ(look.Status, c.StatusText) << int{c.Status};
        EXPECT_EQ(look.BatteryType, c.BatteryText) << int{c.Status};
        EXPECT_FALSE(look.StatusBackground.has_value());
    }
}

TEST(StatusBox, ANameFromTheNamesFileIsShown) {
    BatteryTypeNames names;
    names.Set(1, "Li-Po 4.35");
    EXPECT_EQ(StatusTexts(2, 1, names).BatteryType, "Li-Po 4.35");
}

// A default ChannelState gets kStatusSilver, and setting its status to 3 or 2 switches the
// background to kStatusNotRecorded.
TEST(StatusBox, AChannelWithoutAWindowThatReportsAStateIsRed) {
    BatteryTypeNames names;
    ChannelState channel;
    EXPECT_EQ(ChannelStatusBox(channel, names).StatusBackground, kStatusSilver);
    channel.Status = 3;
    EXPECT_EQ(ChannelStatusBox(channel, names).StatusBackground, kStatusNotRecorded);
    channel.Status = 2;
    EXPECT_EQ(ChannelStatusBox(channel, names).StatusBackground, kStatusNotRecorded);
}

}  // namespace
}  // namespace volt

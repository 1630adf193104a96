/*
 * ListWindowsInMenu lists at most nine window indices: the first nine, except that a front window
 * past the ninth takes the ninth place, so 38 windows with 30 in front give 0 to 7 then 30. More
 * is set whenever there are over nine windows.
 */
#include <gtest/gtest.h>

#include "monitor/window_menu_list.h"

namespace volt {
namespace {

TEST(WindowMenuList, ListsNineWindowsAndTheOneInFront) {
    using Indices = std::vector<std::size_t>;
    const struct {
        const char* Name;
        std::size_t Count;
        std::optional<std::size_t> Active;
        Indices Listed;
        bool More;
    } cases[] = {
        {"none", 0, std::nullopt, {}, false},
        {"a few", 3, 1, {0, 1, 2}, false},
        {"nine", 9, 8, {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"ten, front among the first", 10, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
        {"38, front past the ninth", 38, 30, {0, 1, 2, 3, 4, 5, 6, 7, 30}, true},
        {"38, none in front", 38, std::nullopt, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
    };
    for (const auto& c : cases) {
        const WindowMenuList list = ListWindowsInMenu(c.Count, c.Active);
        EXPECT_EQ(list.Listed, c.Listed) << c.Name;
        EXPECT_EQ(list.More, c.More) << c.Name;
    }
}

}  // namespace
}  // namespace volt

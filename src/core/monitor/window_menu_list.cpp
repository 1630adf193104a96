/*
 * Picks up to nine window indices for the Window menu, keeping the active window listed.
 */
#include "monitor/window_menu_list.h"

#include <algorithm>

namespace volt {

WindowMenuList ListWindowsInMenu(std::size_t count, std::optional<std::size_t> active) {
    WindowMenuList list;
    const std::size_t shown = std::min(count, kWindowsInMenu);
    for (std::size_t i = 0; i < shown; ++i) {
        list.Listed.push_back(i);
    }
    // With count 12 and active 10, Listed becomes 0 to 7 and then 10.
    if (active && *active >= shown && *active < count) {
        list.Listed.back() = *active;
    }
    list.More = count > kWindowsInMenu;
    return list;
}

}  // namespace volt

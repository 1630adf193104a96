#pragma once
// Which open graph windows the Window menu lists: the first nine, numbered 1 to 9, and
// "More Windows..." for the rest, so that a menu of dozens of windows stays one short column.
// The window in front is always listed: when it lies past the ninth it takes the ninth place.

#include <cstddef>
#include <optional>
#include <vector>

namespace volt {

inline constexpr std::size_t kWindowsInMenu = 9;

struct WindowMenuList {
    std::vector<std::size_t> Listed;  // indices in the area's order of creation
    bool More = false;                // "More Windows..." under them
};

[[nodiscard]] WindowMenuList ListWindowsInMenu(std::size_t count,
                                               std::optional<std::size_t> active);

}  // namespace volt

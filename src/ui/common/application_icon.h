#pragma once
// The programs' identity on the desktop: the application icon (the one the package installs,
// drawn from the same SVG) on every window instead of the toolkit's logo, and the desktop
// entry's id, which lets a desktop match the windows to the installed entry.

#include <QIcon>
#include <string_view>

namespace volt {

// The desktop entry's file name without ".desktop", also the icon's name.
inline constexpr std::string_view kDesktopEntryId = "org.voltaris.Voltaris";

// The icon at the sizes a desktop asks for, from 16 to 256 pixels.
[[nodiscard]] QIcon ApplicationIcon();

// For main() after the application object: every window's icon and the desktop entry's id.
void SetApplicationIdentity();

}  // namespace volt

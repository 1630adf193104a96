#pragma once
// Where the main window opens: wholly on the screen's available area, its frame included. It
// takes the place and size it had when it was last closed, else the design's size, centred; where
// the area is smaller it is made smaller (its document area scrolls then), and a place that lies
// off the area moves onto it. The window's file keeps its inner geometry and whether it was
// maximised; a file that is missing or damaged gives the default.

#include <optional>
#include <string>
#include <string_view>

#include "common/geometry.h"

namespace volt {

inline constexpr char kWindowPlaceFile[] = "Window.ini";

// What a window manager's frame adds on each side of the inner area, in pixels.
struct FrameMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

struct MainWindowPlace {
    Rect Inner;  // in screen pixels, as the window stands when not maximised
    bool Maximized = false;

    friend bool operator==(const MainWindowPlace&, const MainWindowPlace&) = default;
};

// The inner geometry for a window whose frame adds `frame`, on the screen area `available`.
[[nodiscard]] Rect FitMainWindow(Rect available, FrameMargins frame, Size design,
                                 const std::optional<Rect>& remembered);

// The window file's text; nothing for a text that does not hold a whole place.
[[nodiscard]] std::optional<MainWindowPlace> ParseMainWindowPlace(std::string_view text);
[[nodiscard]] std::string MainWindowPlaceText(const MainWindowPlace& place);

}  // namespace volt

/*
 * Fits the main window onto the screen, and reads and writes its saved place as INI text in the
 * MainWindow section. FitMainWindow limits the size to the area less the frame margins, then
 * either centres a window with no remembered place or moves a remembered corner inside the area.
 * ParseMainWindowPlace accepts a place only when all five keys are present and valid, and
 * MainWindowPlaceText writes those same five keys.
 */
#include "monitor/main_window_fit.h"

#include <algorithm>
#include <cstdint>

#include "files/ini_file.h"

namespace volt {
namespace {

constexpr char kSection[] = "MainWindow";
constexpr int kMissing = -1;  // below every width and height the file may hold

// The start of a span of `length` inside [low, low + room): at `wanted` where it fits.
int Within(int wanted, int length, int low, int room) {
    // With wanted 900, length 300, low 10 and room 1000, the allowed starts are 10 to 710, so 900
    // becomes 710 and the span ends at 1010.
    return std::clamp(wanted, low, low + std::max(0, room - length));
}

}  // namespace

Rect FitMainWindow(Rect available, FrameMargins frame, Size design,
                   const std::optional<Rect>& remembered) {
    // The room is at least 1, so a frame wider than the area still leaves a one-pixel window and a
    // valid clamp range.
    const int roomWidth = std::max(1, available.Width - frame.Left - frame.Right);
    const int roomHeight = std::max(1, available.Height - frame.Top - frame.Bottom);
    const Size wanted = remembered ? remembered->Extent() : design;
    const int width = std::clamp(wanted.Width, 1, roomWidth);
    const int height = std::clamp(wanted.Height, 1, roomHeight);
    const int innerLeft = available.Left + frame.Left;
    const int innerTop = available.Top + frame.Top;
    if (!remembered) {
        return {innerLeft + (roomWidth - width) / 2, innerTop + (roomHeight - height) / 2, width,
                height};
    }
    return {Within(remembered->Left, width, innerLeft, roomWidth),
            Within(remembered->Top, height, innerTop, roomHeight), width, height};
}

std::optional<MainWindowPlace> ParseMainWindowPlace(std::string_view text) {
    const IniFile ini = IniFile::Parse(text);
    const auto left = ini.ReadString(kSection, "Left");
    const auto top = ini.ReadString(kSection, "Top");
    if (!left || !top) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> x = ParseIniInteger(*left);
    const std::optional<std::int32_t> y = ParseIniInteger(*top);
    const std::int32_t width = ini.ReadInteger(kSection, "Width", kMissing);
    const std::int32_t height = ini.ReadInteger(kSection, "Height", kMissing);
    const std::int32_t maximized = ini.ReadInteger(kSection, "Maximized", kMissing);
    // A missing width or height reads as -1 and fails here, and Maximized must be exactly 0 or 1.
    if (!x || !y || width <= 0 || height <= 0 || (maximized != 0 && maximized != 1)) {
        return std::nullopt;
    }
    return MainWindowPlace{{*x, *y, width, height}, maximized == 1};
}

std::string MainWindowPlaceText(const MainWindowPlace& place) {
    IniWriter ini;
    ini.WriteInteger(kSection, "Left", place.Inner.Left);
    ini.WriteInteger(kSection, "Top", place.Inner.Top);
    ini.WriteInteger(kSection, "Width", place.Inner.Width);
    ini.WriteInteger(kSection, "Height", place.Inner.Height);
    ini.WriteInteger(kSection, "Maximized", place.Maximized ? 1 : 0);
    return ini.Text();
}

}  // namespace volt

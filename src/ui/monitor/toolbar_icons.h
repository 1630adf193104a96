#pragma once
// The pictures of the main window's toolbar and of its view buttons. Each view command has an
// "on" picture (the quantity in its colour) and an "off" one (the same picture faded and struck
// through), so the button tells whether its curve is shown without being a checkable button.

#include <QIcon>
#include <QSize>

namespace volt {

enum class ToolPicture {
    New,
    Open,
    Save,
    ExportCsv,
    Excel,
    Print,
    CopyBitmap,
    SaveBitmap,
    TitleEdit,
    Cascade,
    Tile,
    VoltageOn,
    VoltageOff,
    CurrentOn,
    CurrentOff,
    CapacityOn,
    CapacityOff,
    TemperatureOn,
    TemperatureOff,
    CursorOn,
    CursorOff,
    AnalogOn,
    AnalogOff,
};

// The toolbar's picture size in logical pixels.
inline constexpr QSize kToolPictureSize{24, 24};

[[nodiscard]] QIcon ToolIcon(ToolPicture picture);

// The image index of the view commands (8..17, 21, 22, as UpdateViewButtons returns them) to its
// picture; any other index gives a null icon.
[[nodiscard]] QIcon ViewButtonIcon(int imageIndex);

}  // namespace volt

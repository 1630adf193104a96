#pragma once
// The plain parts the top panel is built of: bevelled group frames with their title strips,
// text boxes, and the colours the panel gives them.

#include <QColor>
#include <QString>
#include <string_view>

#include "common/geometry.h"
#include "ui/common/widget_colors.h"

class QFrame;
class QLabel;
class QWidget;

namespace volt {

struct PanelGroup;

void PlaceAt(QWidget& widget, const Rect& bounds);

// A named, raised frame at the group's bounds, with its title strip when it has one.
QFrame* MakeGroupFrame(QWidget& parent, const PanelGroup& group);

// The title panel ttlNp with the title tlN inside, at `strip` in `parent`.
QLabel* MakeTitle(QWidget& parent, int index, std::string_view text, const Rect& strip);

// A named label at `bounds`, its text centred, in a bold font of `pixels` height.
QLabel* MakeTextBox(QWidget& parent, std::string_view name, const Rect& bounds, int pixels);

[[nodiscard]] QString NameOf(std::string_view name);

}  // namespace volt

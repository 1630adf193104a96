#pragma once
// Applying a table of colour assignments (appearance/color_assignment.h) to a window: each
// element is looked up by its component name under the window, and the plain properties
// (background, text colour, bold) are set here. A window takes the steps its own widgets need
// (gauge faces, cell bars, the chart and its series) through its handler.

#include <functional>
#include <span>
#include <string_view>

#include "appearance/color_assignment.h"
#include "common/color.h"

class QWidget;

namespace volt {

class ColorScheme;

// The element named name: root itself when it carries the name, else its first descendant of
// that name; nullptr when there is none.
[[nodiscard]] QWidget* AssignedElement(QWidget& root, std::string_view name);

// Takes a step itself and returns true, or leaves it to the plain properties. element is
// nullptr when no widget carries the name (a chart series).
using ColorStepHandler =
    std::function<bool(const ColorAssignment& step, QWidget* element, Color color)>;

// Walks the table in order with the scheme's colours as they are now.
void ApplyColorAssignments(QWidget& root, std::span<const ColorAssignment> table,
                           const ColorScheme& scheme, const ColorStepHandler& handler = {});

}  // namespace volt

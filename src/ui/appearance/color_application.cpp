/*
 * Applies a table of colour assignments to a window. Each step finds its widget by object name and
 * takes its colour from the scheme. The window's handler sees the step first; if the handler does
 * not take it, a background, text colour or bold font is set on the widget here.
 */
#include "ui/appearance/color_application.h"

#include <QFont>
#include <QWidget>

#include "appearance/color_scheme.h"
#include "ui/common/qt_color.h"
#include "ui/common/widget_colors.h"

namespace volt {

// The root is checked first because findChild searches only descendants, so a step naming the
// window itself would otherwise find nothing.
QWidget* AssignedElement(QWidget& root, std::string_view name) {
    const QString objectName =
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    if (root.objectName() == objectName) {
        return &root;
    }
    return root.findChild<QWidget*>(objectName);
}

void ApplyColorAssignments(QWidget& root, std::span<const ColorAssignment> table,
                           const ColorScheme& scheme, const ColorStepHandler& handler) {
    for (const ColorAssignment& step : table) {
        QWidget* element = AssignedElement(root, step.Element);
        // A step with kNoColorEntry, such as a bold-font step, gets a default Color and never
        // reads the scheme.
        const Color color = step.Entry == kNoColorEntry ? Color{} : scheme.Get(step.Entry);
        // The handler sees every step, even one with a null element such as a chart series;
        // returning true skips the plain properties below.
        if (handler && handler(step, element, color)) {
            continue;
        }
        // A name that matches no widget, and that the handler did not take, is skipped without
        // notice.
        if (element == nullptr) {
            continue;
        }
        switch (step.Property) {
            case ColorProperty::Background:
                SetBackgroundColor(*element, ToQColor(color));
                break;
            case ColorProperty::TextColor:
                SetTextColor(*element, ToQColor(color));
                break;
            case ColorProperty::BoldFont: {
                QFont bold = element->font();
                bold.setBold(true);
                element->setFont(bold);
                break;
            }
            // These steps do nothing here, so a window whose handler does not take them leaves
            // those widgets unpainted.
            case ColorProperty::GaugeFace:
            case ColorProperty::SeriesColor:
                break;  // only the window's handler knows these widgets
        }
    }
}

}  // namespace volt

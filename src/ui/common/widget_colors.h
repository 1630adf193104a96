#pragma once
// Colouring a widget through its palette: the background it fills and the colour of its text.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace volt {

inline void SetBackgroundColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

inline void SetTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

}  // namespace volt

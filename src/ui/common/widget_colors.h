#pragma once
// Colouring a widget through its palette: the background it fills and the colour of its text.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace volt {

inline void SetBackgroundColor(QWidget& widget, const QColor& color) {
    // Readouts set their colours with every frame; an unchanged one costs no new palette.
    if (widget.autoFillBackground() && widget.palette().color(QPalette::Window) == color) {
        return;
    }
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

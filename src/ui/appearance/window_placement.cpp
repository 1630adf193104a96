/*
 * Centres a window by moving its frame's centre onto the centre of its parent's top-level frame,
 * or of the primary screen's available area.
 */
#include "ui/appearance/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace volt {

void CentreOnParent(QWidget& window) {
    QRect area;
    if (const QWidget* parent = window.parentWidget()) {
        area = parent->window()->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        // With neither a parent nor a screen, the window stays where it is.
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

}  // namespace volt

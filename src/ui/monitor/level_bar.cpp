/*
 * Draws a vertical bar of kCellBarSteps equal steps in a fixed logical frame that paintEvent
 * scales to the widget. SetLook and SetBackgroundColor store the state and repaint only on a
 * change, and the look also supplies the tooltip.
 */
#include "ui/monitor/level_bar.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "ui/common/qt_color.h"

namespace volt {

namespace {

// Logical frame: two units a step.
constexpr double kFrameWidth = 8;
constexpr double kStepHeight = 2;
constexpr double kFrameHeight = kStepHeight * kCellBarSteps;

}  // namespace

LevelBar::LevelBar(QWidget* parent) : QWidget(parent) {}

void LevelBar::SetLook(CellBarLook look) {
    if (look == look_) {
        return;
    }
    look_ = std::move(look);
    setToolTip(QString::fromStdString(look_.Tooltip));
    update();
}

void LevelBar::SetBackgroundColor(const QColor& color) {
    if (color == background_) {
        return;
    }
    background_ = color;
    update();
}

QSize LevelBar::sizeHint() const {
    return {static_cast<int>(kFrameWidth), static_cast<int>(kFrameHeight)};
}

void LevelBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.scale(width() / kFrameWidth, height() / kFrameHeight);
    painter.fillRect(QRectF(0, 0, kFrameWidth, kFrameHeight), background_);
    // Counts out of range are clamped: a negative one paints no step, and one above kCellBarSteps
    // paints them all.
    const int lit = std::clamp(look_.LitSteps, 0, kCellBarSteps);
    for (int i = 0; i < lit; ++i) {
        // Steps count up from the bottom, so step 0 fills the last kStepHeight units of the frame.
        const QRectF step(0, kFrameHeight - kStepHeight * (i + 1), kFrameWidth, kStepHeight);
        painter.fillRect(step, ToQColor(look_.StepColors[static_cast<std::size_t>(i)]));
    }
}

}  // namespace volt

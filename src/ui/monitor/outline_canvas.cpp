#include "ui/monitor/outline_canvas.h"

#include <QPainter>
#include <QPolygon>
#include <utility>

#include "appearance/color_scheme.h"
#include "monitor/top_panel_layout.h"
#include "ui/common/qt_color.h"

namespace volt {

OutlineCanvas::OutlineCanvas(const ColorScheme& colors, QWidget* parent)
    : QWidget(parent), colors_(colors) {}

void OutlineCanvas::SetOutline(ChannelOutlineLook look) {
    look_ = std::move(look);
    update();
}

void OutlineCanvas::SetSource(std::function<ChannelOutlineLook()> source) {
    source_ = std::move(source);
    update();
}

void OutlineCanvas::paintEvent(QPaintEvent* /*event*/) {
    if (source_) {
        look_ = source_();
    }
    QPainter painter(this);
    // The outline's points are pixels of the canvas at its design size.
    painter.scale(width() / static_cast<double>(kCanvasGroup.Bounds.Width),
                  height() / static_cast<double>(kCanvasGroup.Bounds.Height));
    painter.setBrush(Qt::NoBrush);
    for (const OutlineStroke& stroke : look_.Strokes) {
        if (stroke.Path.size() < 2) {
            continue;
        }
        painter.setPen(QPen(ToQColor(colors_.Get(stroke.ColorEntry)), look_.PenWidth, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        QPolygon polygon;
        for (const Point& p : stroke.Path) {
            polygon << QPoint(p.X, p.Y);
        }
        // A closed path is drawn as a polygon so that its first corner is joined too.
        if (stroke.Path.size() > 2 && stroke.Path.front() == stroke.Path.back()) {
            polygon.removeLast();
            painter.drawPolygon(polygon);
        } else {
            painter.drawPolyline(polygon);
        }
    }
}

}  // namespace volt

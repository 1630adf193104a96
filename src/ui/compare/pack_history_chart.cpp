#include "ui/compare/pack_history_chart.h"

#include <QPainter>

#include "compare/pack_history.h"
#include "compare/pack_history_painting.h"
#include "ui/graph/painter_canvas.h"

namespace volt {

PackHistoryChart::PackHistoryChart(const PackHistory& history, QWidget* parent)
    : QWidget(parent), history_(history) {
    setObjectName(QStringLiteral("historyChart"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(480, 260);
}

void PackHistoryChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PainterCanvas canvas(painter);
    const Size size{width(), height()};
    PaintPackHistory(canvas, history_, LayoutPackHistory(history_, size));
}

}  // namespace volt

/*
 * Draws one pack's history as a chart and answers tooltips for it. Every paint, bitmap and tooltip
 * lays the history out afresh with the core's LayoutPackHistory, at the size it is given and with
 * the current spread mode. The markers found under the pointer are therefore the ones painted at
 * the widget's size. The history is held by reference and only read here, so a caller that changes
 * it must call update() itself.
 */
#include "ui/compare/pack_history_chart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "compare/pack_history_painting.h"
#include "ui/common/qt_text.h"
#include "ui/graph/painter_canvas.h"

namespace volt {

PackHistoryChart::PackHistoryChart(const PackHistory& history, QWidget* parent)
    : QWidget(parent), history_(history) {
    setObjectName(QStringLiteral("historyChart"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(480, 260);
}

void PackHistoryChart::SetSpreadMode(PackRunMode mode) {
    spreadMode_ = mode;
    update();
}

QString PackHistoryChart::ToolTipAt(QPoint pixel) const {
    // The layout is rebuilt for each query rather than kept, so a resize or a new spread mode
    // leaves nothing cached to go stale.
    const PackHistoryLayout layout = LayoutPackHistory(history_, {width(), height()}, spreadMode_);
    const std::optional<std::size_t> index =
        PackHistoryEntryAt(history_, layout, {pixel.x(), pixel.y()});
    if (!index) {
        return {};
    }
    const PackHistoryEntry& entry = history_.Entries[*index];
    const PackHistoryRowTexts texts = RowTextsOf(history_, entry, LocaleDecimalSeparator());
    // Start, mode and capacity are always in the tip; the change, the end spread and the note are
    // appended only when their texts are not empty.
    QString text = QStringLiteral("%1  %2  %3")
                       .arg(QString::fromStdString(texts.Start), QString::fromStdString(texts.Mode),
                            QString::fromStdString(texts.Capacity));
    if (!texts.Change.empty()) {
        text += QStringLiteral("  (%1)").arg(QString::fromStdString(texts.Change));
    }
    if (!texts.Spread.empty()) {
        text += QStringLiteral(", end spread %1").arg(QString::fromStdString(texts.Spread));
    }
    if (!entry.Run.Note.empty()) {
        text += QLatin1Char('\n') + QString::fromStdString(entry.Run.Note);
    }
    return text;
}

void PackHistoryChart::Paint(Canvas& canvas, Size size) const {
    PaintPackHistory(canvas, history_, LayoutPackHistory(history_, size, spreadMode_));
}

// Painted at the widget's current size into an opaque RGB32 image, through the same Paint that
// draws the screen.
QImage PackHistoryChart::Bitmap() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    Paint(canvas, {width(), height()});
    return image;
}

bool PackHistoryChart::event(QEvent* event) {
    // Handled here because the text depends on the marker under the pointer. Returning true keeps
    // the event from QWidget's own tooltip handling. Off the markers, hideText removes a tip still
    // shown from a marker just left.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// The whole widget is painted each time; WA_OpaquePaintEvent, set in the constructor, tells Qt not
// to clear the background first.
void PackHistoryChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PainterCanvas canvas(painter);
    Paint(canvas, {width(), height()});
}

}  // namespace volt

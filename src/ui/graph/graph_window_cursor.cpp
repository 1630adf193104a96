// The graph window's painted scales and measuring cursor: the chart's mouse events become calls
// of the core's cursor functions, whose results land in the value bar, the cell bars, the
// cross-hair overlay and, through the host, the cell view and the main window's readout.

#include <QLabel>
#include <QProgressBar>

#include "graph/cross_hair.h"
#include "graph/scale_painting.h"
#include "ui/common/qt_text.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "ui/graph/graph_window_host.h"

namespace volt {
namespace {

constexpr const char* kCellBarLevelProperty = "Level2Percent";  // the bars' second colour level
const QString kEmptyCellHint = QStringLiteral("0.00");

[[nodiscard]] Point ToPoint(QPoint p) noexcept {
    return {p.x(), p.y()};
}

// The pixels of a cross-hair's two lines, for repainting where it was or will be.
[[nodiscard]] QRegion CrossHairArea(const PlotFrame& frame, Point at) {
    const CrossHairLines lines = CrossHairAt(frame, at);
    QRegion area(lines.HorizontalFrom.X, lines.HorizontalFrom.Y,
                 lines.HorizontalTo.X - lines.HorizontalFrom.X + 1, 1);
    area += QRect(lines.VerticalFrom.X, lines.VerticalFrom.Y, 1,
                  lines.VerticalTo.Y - lines.VerticalFrom.Y + 1);
    return area;
}

}  // namespace

void TTMDIForm::ConnectChart() {
    // The scales beside the plot change only with the settings; the time labels every second.
    ct->SetBackdrop([this](Canvas& canvas, const PlotFrame& frame) {
        PaintScaleBackdrop(canvas, frame, model_.Document().Header, ScaleColorsOf(colors_),
                           LocaleDecimalSeparator());
    });
    ct->SetAfterDraw(
        [](Canvas& canvas, const PlotFrame& frame) { PaintPlotEdgesAndTime(canvas, frame); });
    // The cross-hair is drawn above the chart's picture, so moving it only copies the picture.
    ct->SetOverlay([this](Canvas& canvas, const PlotFrame& frame) {
        const GraphDocument& d = model_.Document();
        if (d.CrossX != kNoCrossPosition && d.CrossY != kNoCrossPosition) {
            PaintCrossHair(canvas, frame, {d.CrossX, d.CrossY});
        }
    });
    ct->SetPictureRepainted([this](const PlotFrame& frame) {
        const std::optional<QPoint> pointer = ct->Pointer();
        CrossHairAfterPainting(model_.Document(), frame,
                               pointer ? std::optional(ToPoint(*pointer)) : std::nullopt,
                               host_.IsLiveWindow(*this));
    });
    connect(ct, &ChartWidget::MouseMoved, this, &TTMDIForm::ctMouseMove);
    connect(ct, &ChartWidget::MouseLeft, this, &TTMDIForm::ctMouseLeave);
    connect(ct, &ChartWidget::MousePressed, this, &TTMDIForm::ctMouseDown);
    connect(ct, &ChartWidget::MouseReleased, this, &TTMDIForm::ctMouseUp);
    connect(ct, &ChartWidget::Clicked, this, &TTMDIForm::ctClick);
    // ctDblClick does nothing.

    CursorRecoveryTimer.setObjectName(QStringLiteral("CursorRecoveryTimer"));
    CursorRecoveryTimer.setInterval(kCursorRecoveryTimerMs);
    connect(&CursorRecoveryTimer, &QTimer::timeout, this, &TTMDIForm::CursorRecoveryTimerTimer);
    for (QProgressBar* bar : cellBars_) {
        bar->setProperty(kCellBarLevelProperty, 0);
    }
}

CursorSituation TTMDIForm::Situation() const {
    return {host_.RunEnabled(), host_.IsLiveWindow(*this), LocaleDecimalSeparator()};
}

void TTMDIForm::ctMouseMove(QPoint position) {
    const GraphDocument& d = model_.Document();
    const Point before{d.CrossX, d.CrossY};
    ShowCursorReadout(PointerMoved(model_, ct->Frame(), ToPoint(position), true, Situation()));
    UpdateCrossHair(before);
}

void TTMDIForm::ctMouseLeave(QPoint position) {
    // Leaving the chart is a move out of the plot from where the pointer was last seen.
    const GraphDocument& d = model_.Document();
    const Point before{d.CrossX, d.CrossY};
    ShowCursorReadout(PointerMoved(model_, ct->Frame(), ToPoint(position), false, Situation()));
    UpdateCrossHair(before);
}

void TTMDIForm::ctMouseDown() {
    CursorMouseDown(model_.Document());
}

void TTMDIForm::ctMouseUp() {
    if (CursorMouseUp(model_.Document())) {
        CursorRecoveryTimer.start();
        ct->RepaintNow();
    }
}

void TTMDIForm::ctClick() {
    // The pointer where it is now, not where the click was reported.
    const std::optional<QPoint> pointer = ct->Pointer();
    if (!pointer) {
        return;
    }
    ShowCursorReadout(PointerClicked(model_, ct->Frame(), ToPoint(*pointer), Situation()));
}

void TTMDIForm::CursorRecoveryTimerTimer() {
    GraphDocument& d = model_.Document();
    const Point before{d.CrossX, d.CrossY};
    if (CursorRecoveryTick(d, host_.IsLiveWindow(*this))) {
        const std::optional<QPoint> pointer = ct->Pointer();
        MoveCrossHair(d, ct->Frame(), pointer ? std::optional(ToPoint(*pointer)) : std::nullopt);
        UpdateCrossHair(before);
    }
    if (!IsOn(d.CursorRecoveryPending)) {
        CursorRecoveryTimer.stop();
    }
}

void TTMDIForm::ShowCursorReadout(const CursorReadout& readout) {
    const std::array<std::pair<QLabel*, const std::optional<std::string>*>, 5> labels = {{
        {ccCapacity, &readout.Capacity},
        {ccVoltage, &readout.Voltage},
        {ccCurrent, &readout.Current},
        {ccTemperature, &readout.Temperature},
        {ccTime, &readout.Time},
    }};
    for (const auto& [label, text] : labels) {
        if (*text) {
            label->setText(QString::fromStdString(**text));
        }
    }
    if (readout.CellBarLevelPercent) {
        for (QProgressBar* bar : cellBars_) {
            bar->setProperty(kCellBarLevelProperty, *readout.CellBarLevelPercent);
        }
    }
    if (readout.ResetCellBars) {
        for (QProgressBar* bar : cellBars_) {
            bar->setValue(0);
            bar->setToolTip(kEmptyCellHint);
            bar->hide();
        }
    }
    TellOtherWindows(readout, host_.CursorReadoutTarget());
}

void TTMDIForm::UpdateCrossHair(Point before) {
    const GraphDocument& d = model_.Document();
    const Point now{d.CrossX, d.CrossY};
    if (now == before) {
        return;
    }
    const PlotFrame frame = ct->Frame();
    QRegion area;
    for (const Point at : {before, now}) {
        if (at.X != kNoCrossPosition && at.Y != kNoCrossPosition) {
            area += CrossHairArea(frame, at);
        }
    }
    ct->UpdateOverlay(area);
}

}  // namespace volt

#pragma once
// The chart of a pack's history: the core's layers (compare/pack_history_painting.h) painted on
// a PainterCanvas at the widget's size. Pointing at a run's marker shows its date, capacity and
// the user's note.

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

#include "common/canvas.h"
#include "compare/pack_history.h"

class QPaintEvent;

namespace volt {

class PackHistoryChart : public QWidget {
    Q_OBJECT

  public:
    // history must outlive the widget.
    explicit PackHistoryChart(const PackHistory& history, QWidget* parent = nullptr);

    // Whose end cell spreads the chart draws; discharges at first.
    void SetSpreadMode(PackRunMode mode);
    [[nodiscard]] PackRunMode SpreadMode() const noexcept { return spreadMode_; }
    // The text shown when the pointer rests at pixel; empty off the markers.
    [[nodiscard]] QString ToolTipAt(QPoint pixel) const;

    void Paint(Canvas& canvas, Size size) const;
    [[nodiscard]] QImage Bitmap() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    const PackHistory& history_;
    PackRunMode spreadMode_ = PackRunMode::Discharge;
};

}  // namespace volt

#pragma once
// The chart of a pack's history: the core's layers (compare/pack_history_painting.h) painted on
// a PainterCanvas at the widget's size.

#include <QWidget>

class QPaintEvent;

namespace volt {

struct PackHistory;

class PackHistoryChart : public QWidget {
    Q_OBJECT

  public:
    // history must outlive the widget.
    explicit PackHistoryChart(const PackHistory& history, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const PackHistory& history_;
};

}  // namespace volt

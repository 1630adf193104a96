#pragma once
// A vertical cell bar of the readout panel (ggCell1..ggCell12): the lit steps of a CellBarLook
// from the bottom, each in its own colour, on the bar's background. Its tooltip is the look's.

#include <QColor>
#include <QWidget>

#include "monitor/cell_bars.h"

namespace volt {

class LevelBar final : public QWidget {
    Q_OBJECT
  public:
    explicit LevelBar(QWidget* parent = nullptr);

    void SetLook(CellBarLook look);
    [[nodiscard]] const CellBarLook& Look() const noexcept { return look_; }

    void SetBackgroundColor(const QColor& color);
    [[nodiscard]] QColor BackgroundColor() const { return background_; }

    [[nodiscard]] QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CellBarLook look_;
    QColor background_{Qt::black};
};

}  // namespace volt

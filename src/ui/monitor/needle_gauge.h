#pragma once
// A needle gauge of the readout panel (ggVoltage, ggTime, ...). It paints the GaugeLook it is
// given on its face colour, in the dial's logical frame scaled to the widget, so it stays sharp
// at any size and device pixel ratio. Only the needle is painted anew when the reading moves.

#include <QColor>
#include <QImage>
#include <QWidget>

#include "monitor/gauge_look.h"

namespace volt {

class NeedleGauge final : public QWidget {
    Q_OBJECT
  public:
    explicit NeedleGauge(QWidget* parent = nullptr);

    void SetLook(GaugeLook look);
    [[nodiscard]] const GaugeLook& Look() const noexcept { return look_; }

    // The ticks, numbers and caption take black or white, whichever reads on the face.
    void SetFaceColor(const QColor& color);
    [[nodiscard]] QColor FaceColor() const { return face_; }
    [[nodiscard]] QColor InkColor() const { return ink_; }

    [[nodiscard]] QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    GaugeLook look_;
    QColor face_{0xC0, 0xC0, 0xC0};
    QColor ink_{Qt::black};
    QImage facePicture_;  // all but the needle, at the widget's size in device pixels
    GaugeLook faceLook_;  // what facePicture_ shows; its needle does not count
    QColor pictureFace_;  // the face colour facePicture_ shows
};

}  // namespace volt

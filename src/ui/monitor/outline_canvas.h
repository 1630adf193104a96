#pragma once
// The paint box SCanvas under the channel area and the gauges: it draws the channel outline,
// reading the outline's scheme colours when it paints. It has no fill of its own, so the top
// strip's colour shows around the lines.

#include <QWidget>
#include <functional>

#include "monitor/channel_outline.h"

namespace volt {

class ColorScheme;

class OutlineCanvas final : public QWidget {
    Q_OBJECT
  public:
    // The scheme must outlive the canvas.
    explicit OutlineCanvas(const ColorScheme& colors, QWidget* parent = nullptr);

    void SetOutline(ChannelOutlineLook look);
    [[nodiscard]] const ChannelOutlineLook& Outline() const noexcept { return look_; }
    // Every drawing of the outline asks the source for it first, so a repaint shows the RUN
    // switch and the channel as they are now, as a channel selection does.
    void SetSource(std::function<ChannelOutlineLook()> source);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ColorScheme& colors_;
    ChannelOutlineLook look_;
    std::function<ChannelOutlineLook()> source_;
};

}  // namespace volt

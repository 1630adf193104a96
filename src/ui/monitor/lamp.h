#pragma once
// The LINK lamp cLink with the receive lamp rxled, a 15 x 16 circle in its middle that blinks
// while data arrives. Painted in a logical frame of the lamp's design size.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstddef>
#include <vector>

class QPainter;

namespace volt {

class Lamp final : public QWidget {
    Q_OBJECT
  public:
    explicit Lamp(QWidget* parent = nullptr);

    void SetLampColor(const QColor& color);
    [[nodiscard]] QColor LampColor() const { return lamp_; }
    void SetRxColor(const QColor& color);
    [[nodiscard]] QColor RxColor() const { return rx_; }

    [[nodiscard]] QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // A look by the lamp's, the receive lamp's and the panel's colours, drawn at the lamp's size.
    struct Look {
        std::array<QRgb, 3> Key;
        QImage Image;
    };
    static constexpr std::size_t kLooksKept = 4;

    void PaintLook(QPainter& painter) const;

    QColor lamp_{Qt::black};
    QColor rx_{0x80, 0x80, 0x80};
    std::vector<Look> looks_;
    QSize looksSize_;
};

}  // namespace volt

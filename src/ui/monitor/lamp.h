#pragma once
// The LINK lamp cLink with the receive lamp rxled, a 15 x 16 circle in its middle that blinks
// while data arrives. Painted in a logical frame of the lamp's design size.

#include <QColor>
#include <QWidget>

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
    QColor lamp_{Qt::black};
    QColor rx_{0x80, 0x80, 0x80};
};

}  // namespace volt

#pragma once
// TAboutForm, the About window (caption "About"): the middle 364 x 162 of the 598 x 300 About
// picture. A click anywhere or any key that gives a character closes it; keys that give none
// (arrows, function keys, Shift) leave it open. Made hidden at start, shown modelessly.

#include <QWidget>

class QLabel;

namespace volt {

class TAboutForm final : public QWidget {
    Q_OBJECT

  public:
    explicit TAboutForm(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;  // FormClick, Image1Click
    void keyPressEvent(QKeyEvent* event) override;        // FormKeyPress

  private:
    QLabel* Image1 = nullptr;
    bool placed_ = false;
};

}  // namespace volt

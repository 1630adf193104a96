#pragma once
// TAboutForm, the About window (caption "About"): the middle 364 x 162 of the 598 x 300 About
// picture. A click anywhere or any key that gives a character closes it; keys that give none
// (arrows, function keys, Shift) leave it open. Made hidden at start, shown modelessly. Under the
// picture's rule it names the program's version and licence.

#include <QWidget>

class QLabel;

namespace volt {

// "Version 0.1.0 · Licence GPL-2.0-or-later", from the project's definitions.
[[nodiscard]] QString AboutVersionText();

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
    QLabel* lbVersion = nullptr;
    bool placed_ = false;
};

}  // namespace volt

#pragma once
// "More Windows..." of the Window menu: every open graph window in one list, the one in front
// selected; OK, Enter or a double click brings the chosen one forward.

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;

namespace volt {

// Shows a minimised window again and makes it the active one.
void BringSubWindowForward(QMdiArea& area, QMdiSubWindow* window);

class WindowListDialog final : public QDialog {
  public:
    WindowListDialog(QMdiArea& area, QWidget* parent);

  private:
    void Choose();

    QMdiArea& area_;
    QListWidget* list_ = nullptr;
    QList<QPointer<QMdiSubWindow>> windows_;
};

}  // namespace volt

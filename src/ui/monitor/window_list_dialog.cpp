/*
 * Lists the MDI area's subwindows by title, each row matched to a guarded pointer at the same
 * index in windows_. The active window's row is preselected. Choose, run by OK or by activating an
 * item, maps the current row back to its window, brings it forward, and closes the dialog.
 */
#include "ui/monitor/window_list_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace volt {

namespace {

constexpr QSize kDialogSize{420, 320};  // pixels; the list scrolls beyond it

}  // namespace

// A null window, such as a pointer whose window has since closed, is ignored. A minimised window
// is restored before it is made active.
void BringSubWindowForward(QMdiArea& area, QMdiSubWindow* window) {
    if (window == nullptr) {
        return;
    }
    if (window->isMinimized()) {
        window->showNormal();
    }
    area.setActiveSubWindow(window);
}

WindowListDialog::WindowListDialog(QMdiArea& area, QWidget* parent) : QDialog(parent), area_(area) {
    setObjectName(QStringLiteral("WindowListDialog"));
    setWindowTitle(QStringLiteral("Select Window"));
    resize(kDialogSize);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("WindowList"));
    // If no subwindow is active, no row is set here.
    const QMdiSubWindow* active = area_.currentSubWindow();
    for (QMdiSubWindow* window : area_.subWindowList()) {
        windows_.push_back(window);
        list_->addItem(window->windowTitle());
        if (window == active) {
            list_->setCurrentRow(list_->count() - 1);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &WindowListDialog::Choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, &WindowListDialog::Choose);
}

void WindowListDialog::Choose() {
    const int row = list_->currentRow();
    // The row is checked against windows_. A window closed while the dialog was open gives a null
    // pointer, which BringSubWindowForward ignores.
    if (row >= 0 && row < windows_.size()) {
        BringSubWindowForward(area_, windows_[row]);
    }
    // The dialog closes even when nothing could be brought forward.
    accept();
}

}  // namespace volt

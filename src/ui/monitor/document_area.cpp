#include "ui/monitor/document_area.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <vector>

#include "graph/graph_window_layout.h"
#include "monitor/graph_window_placement.h"

namespace volt {

namespace {

constexpr WindowSizes kGraphWindowSizes{kGraphWindowSize, kGraphWindowMinimum};

Size AreaSize(const QMdiArea& area) {
    const QSize size = area.viewport()->size();
    return {size.width(), size.height()};
}

QRect ToQRect(const Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

}  // namespace

void PlaceNewSubWindow(QMdiArea& area, QMdiSubWindow& window) {
    std::vector<Rect> open;
    for (const QMdiSubWindow* other : area.subWindowList()) {
        if (other != &window && other->isVisible() && !other->isMinimized()) {
            const QRect g = other->geometry();
            open.push_back({g.x(), g.y(), g.width(), g.height()});
        }
    }
    window.setGeometry(ToQRect(PlaceNewWindow(AreaSize(area), kGraphWindowSizes, open)));
    window.show();
    window.raise();
}

void PlaceSubWindowsInTurn(QMdiArea& area) {
    std::vector<Rect> open;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
        const Rect placed = PlaceNewWindow(AreaSize(area), kGraphWindowSizes, open);
        window->setGeometry(ToQRect(placed));
        window->raise();
        open.push_back(placed);
    }
    if (!open.empty()) {
        // The focus too: the main window's first activation would otherwise give it to the first
        // window in the focus chain, and activate that one.
        QMdiSubWindow* last = area.subWindowList(QMdiArea::CreationOrder).back();
        area.setActiveSubWindow(last);
        last->setFocus();
    }
}

void CascadeSubWindows(QMdiArea& area) {
    // The window in front stays in front: the stacking order runs from the bottom up.
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::StackingOrder);
    const std::vector<Rect> frames =
        CascadeWindows(AreaSize(area), kGraphWindowSizes, static_cast<std::size_t>(windows.size()));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        window->showNormal();
        window->setGeometry(ToQRect(frames[static_cast<std::size_t>(i)]));
        window->raise();
    }
}

WindowListMenu::WindowListMenu(QMdiArea& area, QMenu& menu)
    : QObject(&menu), area_(area), menu_(menu), commands_(static_cast<int>(menu.actions().size())) {
    connect(&menu_, &QMenu::aboutToShow, this, &WindowListMenu::Refresh);
}

void WindowListMenu::Refresh() {
    const QList<QAction*> actions = menu_.actions();
    for (qsizetype i = commands_; i < actions.size(); ++i) {
        menu_.removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = area_.subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    menu_.addSeparator();
    const QMdiSubWindow* active = area_.currentSubWindow();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QPointer<QMdiSubWindow> window = windows[i];
        QString caption = window->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(caption)
                                   : QStringLiteral("%1 %2").arg(i + 1).arg(caption);
        QAction* item = menu_.addAction(text);
        item->setCheckable(true);
        item->setChecked(window == active);
        connect(item, &QAction::triggered, this, [this, window] {
            if (window != nullptr) {
                if (window->isMinimized()) {
                    window->showNormal();
                }
                area_.setActiveSubWindow(window);
            }
        });
    }
}

}  // namespace volt

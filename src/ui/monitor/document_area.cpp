/*
 * Adapts the core geometry functions to a QMdiArea: each function gathers the sub-windows, passes
 * the viewport size, the graph window sizes and the open frames or a count to PlaceNewWindow,
 * CascadeWindows or TileWindows, and applies the returned rectangles in list order. WindowListMenu
 * rebuilds the window entries each time its menu is about to show, leaving the actions the menu
 * had at construction untouched.
 */
#include "ui/monitor/document_area.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <optional>
#include <vector>

#include "graph/graph_window_layout.h"
#include "monitor/graph_window_placement.h"
#include "monitor/graph_window_tile.h"
#include "monitor/window_menu_list.h"
#include "ui/monitor/window_list_dialog.h"

namespace volt {

namespace {

constexpr WindowSizes kGraphWindowSizes{kGraphWindowSize, kGraphWindowMinimum};

// The viewport's size, which leaves out the area's frame and scroll bars.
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
        // Only windows the user can see count as taken room; the new window itself and hidden or
        // minimized ones are left out.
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
        // Each window is placed against the ones before it only, as it would have been placed when
        // it opened.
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
    // Frames are indexed like the windows, so frames[i] belongs to windows[i]; showNormal comes
    // first so a maximized or minimized window takes the geometry set next.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        window->showNormal();
        window->setGeometry(ToQRect(frames[static_cast<std::size_t>(i)]));
        window->raise();
    }
}

void TileSubWindows(QMdiArea& area) {
    // From the top of the area: a scrolled area shows the first strip first.
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);
    const QList<QMdiSubWindow*> windows = area.subWindowList();
    const std::vector<Rect> frames =
        TileWindows(AreaSize(area), kGraphWindowSizes, static_cast<std::size_t>(windows.size()),
                    area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        window->showNormal();
        window->setGeometry(ToQRect(frames[static_cast<std::size_t>(i)]));
    }
}

WindowListMenu::WindowListMenu(QMdiArea& area, QMenu& menu)
    : QObject(&menu), area_(area), menu_(menu), commands_(static_cast<int>(menu.actions().size())) {
    connect(&menu_, &QMenu::aboutToShow, this, &WindowListMenu::Refresh);
}

void WindowListMenu::Refresh() {
    const QList<QAction*> actions = menu_.actions();
    // Drops the separator and entries of the previous refresh; deleteLater frees them through the
    // event loop rather than at once.
    for (qsizetype i = commands_; i < actions.size(); ++i) {
        menu_.removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = area_.subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    menu_.addSeparator();
    std::optional<std::size_t> active;
    if (const qsizetype at = windows.indexOf(area_.currentSubWindow()); at >= 0) {
        active = static_cast<std::size_t>(at);
    }
    // Listed holds the window indices to show in order, More whether the rest need the dialog;
    // active stays nullopt when no sub-window is current.
    const WindowMenuList list = ListWindowsInMenu(static_cast<std::size_t>(windows.size()), active);
    for (std::size_t place = 0; place < list.Listed.size(); ++place) {
        // A guarded pointer, so the handler holds null rather than a dangling pointer if the
        // window closes before it is picked.
        QPointer<QMdiSubWindow> window = windows[static_cast<qsizetype>(list.Listed[place])];
        QString caption = window->windowTitle();
        // A lone & would mark a mnemonic; doubling shows it, so "A&B" becomes "A&&B".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Places count from one as mnemonics: place 0 reads "&1 caption".
        QAction* item = menu_.addAction(QStringLiteral("&%1 %2").arg(place + 1).arg(caption));
        item->setCheckable(true);
        item->setChecked(list.Listed[place] == active);
        connect(item, &QAction::triggered, this,
                [this, window] { BringSubWindowForward(area_, window); });
    }
    if (list.More) {
        QAction* more = menu_.addAction(QStringLiteral("More Windows..."));
        more->setObjectName(QStringLiteral("mmorewindows"));
        connect(more, &QAction::triggered, this, [this] {
            // The dialog deletes itself when closed; open() shows it window-modal and returns at
            // once.
            auto* dialog = new WindowListDialog(area_, area_.window());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        });
    }
}

}  // namespace volt

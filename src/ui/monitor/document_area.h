#pragma once
// The main window's document area as the graph windows need it: a new window opens wholly in
// view and in front, Cascade and Tile keep every window at a usable size, and the Window menu
// lists the open windows below its commands (monitor/graph_window_placement and
// monitor/graph_window_tile decide the geometry).

#include <QObject>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace volt {

void PlaceNewSubWindow(QMdiArea& area, QMdiSubWindow& window);
// Every window again, in the order they were opened, as if each were new and the ones before
// it open: for windows opened while the area was not yet shown.
void PlaceSubWindowsInTurn(QMdiArea& area);
void CascadeSubWindows(QMdiArea& area);
void TileSubWindows(QMdiArea& area);

// Keeps the open windows listed at the end of a menu, from `menu`'s last command on: the first
// nine captions (monitor/window_menu_list), a check on the active one, and "More Windows..."
// for a list of them all; picking one activates it.
class WindowListMenu : public QObject {
  public:
    WindowListMenu(QMdiArea& area, QMenu& menu);

  private:
    void Refresh();

    QMdiArea& area_;
    QMenu& menu_;
    int commands_;  // the menu's own actions, which stay
};

}  // namespace volt

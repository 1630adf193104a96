/*
 * Forwards cell values to the attached view, or until then keeps only the newest of each column
 * and replays them once in Attach.
 */
#include "appearance/cell_view_latch.h"

namespace volt {

void CellViewLatch::ShowCursorCells(const CellVoltages& cells) {
    if (view_ != nullptr) {
        view_->ShowCursorCells(cells);
    } else {
        cursor_ = cells;
    }
}

void CellViewLatch::ShowLastCells(const CellVoltages& cells) {
    if (view_ != nullptr) {
        view_->ShowLastCells(cells);
    } else {
        last_ = cells;
    }
}

void CellViewLatch::Attach(CellView& view) {
    // view_ is set before the replay, and each kept value is cleared after it is shown, so later
    // calls go straight to the view.
    view_ = &view;
    if (cursor_) {
        view.ShowCursorCells(*cursor_);
        cursor_.reset();
    }
    if (last_) {
        view.ShowLastCells(*last_);
        last_.reset();
    }
}

}  // namespace volt

#pragma once
// Stands in for the cell view until its window is made: the window is built the first time the
// user opens it, so start-up does not wait for it, and what the graph windows fed before that is
// kept here (the newest of each column) and shown on the window when it arrives.

#include <optional>

#include "appearance/cell_view.h"

namespace volt {

class CellViewLatch final : public CellView {
  public:
    void ShowCursorCells(const CellVoltages& cells) override;
    void ShowLastCells(const CellVoltages& cells) override;

    // From now on the values go to view, which must outlive the latch; the kept ones are shown
    // on it first.
    void Attach(CellView& view);

  private:
    CellView* view_ = nullptr;
    std::optional<CellVoltages> cursor_;
    std::optional<CellVoltages> last_;
};

}  // namespace volt

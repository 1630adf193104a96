#pragma once
// Where a graph window's cursor readout lands outside the window: the main window's readout
// (ShowCursorTime, ShowCursorValues, ShowCursorCellBars; the graph window calls them only while
// RUN is off) and the cell view's two columns.

#include "appearance/cell_view.h"
#include "common/battery_type_names.h"
#include "graph/cursor_readout.h"

namespace volt {

class TopPanel;

class MainCursorReadout final : public CursorReadoutSink {
  public:
    // Both must outlive it.
    MainCursorReadout(TopPanel& panel, const BatteryTypeNames& names) noexcept
        : panel_(panel), names_(names) {}

    // The cell view (TIndividualF) takes these once it is set; until then they go nowhere.
    void SetCellView(CellView* cells) noexcept { cells_ = cells; }
    void ShowCursorCells(const SampleCells& cells) override;
    void ShowLastCells(const SampleCells& cells) override;

    void ShowCursorTime(std::int32_t seconds) override;
    void ShowCursorValues(const CursorSampleValues& values) override;
    void ShowCursorCellBars(const SampleCells& cells) override;

  private:
    TopPanel& panel_;
    const BatteryTypeNames& names_;
    CellView* cells_ = nullptr;
};

}  // namespace volt

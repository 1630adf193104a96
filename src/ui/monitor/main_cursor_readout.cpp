/*
 * Forwards a graph window's cursor readout. Cell lists go to the cell view once it is set and are
 * dropped before that; the time, values and cell bars go to the main window's top panel.
 */
#include "ui/monitor/main_cursor_readout.h"

#include "ui/monitor/top_panel.h"

namespace volt {

void MainCursorReadout::ShowCursorCells(const SampleCells& cells) {
    if (cells_ != nullptr) {
        cells_->ShowCursorCells(cells);
    }
}

void MainCursorReadout::ShowLastCells(const SampleCells& cells) {
    if (cells_ != nullptr) {
        cells_->ShowLastCells(cells);
    }
}

void MainCursorReadout::ShowCursorTime(std::int32_t seconds) {
    panel_.ShowCursorTime(seconds);
}

// The stored battery-type names go along so the panel can name the run's battery type.
void MainCursorReadout::ShowCursorValues(const CursorSampleValues& v) {
    // The run's mode stands where the live readout shows a channel's status.
    panel_.ShowCursorValues(v.Mode, v.BatteryType, v.Voltage, v.Current, v.Capacity, v.Temperature,
                            names_);
}

void MainCursorReadout::ShowCursorCellBars(const SampleCells& cells) {
    panel_.ShowCursorCellBars(cells);
}

}  // namespace volt

#include "graph/opened_run.h"

#include "graph/graph_model.h"
#include "graph/sample_recording.h"

namespace volt {

void FinishOpenedRun(GraphModel& model) {
    // A refill shows its series by the series' flag once it installs.
    for (const SeriesKind kind : {SeriesKind::Capacity, SeriesKind::Voltage, SeriesKind::Current,
                                  SeriesKind::Temperature}) {
        model.StartSeriesRefill(kind);
    }
    const CgmHeader& h = model.Document().Header;
    // With the values just loaded SetLimits only sets the buttons; it refills no line because
    // no limit changed, so the lines are refilled here, or they would stay empty.
    SetLimits(model, h.VoltageLimit, h.CapacityLimit, h.TemperatureLimit, 0);
    for (const SeriesKind kind :
         {SeriesKind::MaxLineVoltage, SeriesKind::MaxLineCapacity, SeriesKind::MaxLineTemp}) {
        model.StartSeriesRefill(kind);
    }
}

}  // namespace volt

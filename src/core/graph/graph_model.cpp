/*
 * Ties one document to one ChartSeries per kind and runs the threads that rebuild those series.
 * StartSeriesRefill snapshots on the GUI thread, gives the series a new generation and keeps the
 * TDrawThread in refills_. Each install sets its kind's bit in installed_ and then calls the
 * notifier. Ended threads are reaped on the next start, and CancelRefills stops and joins the
 * rest.
 */
#include "graph/graph_model.h"

#include <algorithm>

#include "appearance/color_scheme.h"
#include "graph/series_refill.h"

namespace volt {

// Maps each kind to its header flag; the three limit-line kinds follow the Shown flags, not the
// Visible ones.
bool SeriesVisibleFlag(const GraphDocument& document, SeriesKind kind) noexcept {
    const CgmHeader& h = document.Header;
    switch (kind) {
        case SeriesKind::Capacity:
            return IsOn(h.CapacityVisible);
        case SeriesKind::Voltage:
            return IsOn(h.VoltageVisible);
        case SeriesKind::Current:
            return IsOn(h.CurrentVisible);
        case SeriesKind::Temperature:
            return IsOn(h.TemperatureVisible);
        case SeriesKind::MaxLineVoltage:
            return IsOn(h.VoltageLimitShown);
        case SeriesKind::MaxLineCapacity:
            return IsOn(h.CapacityLimitShown);
        case SeriesKind::MaxLineTemp:
            return IsOn(h.TemperatureLimitShown);
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

GraphModel::GraphModel(const ColorScheme& colors, const LimitSettings& limits,
                       std::function<void()> refillInstalled)
    : colors_(colors), limits_(limits), refillInstalled_(std::move(refillInstalled)) {
    // document_ is declared before series_, so its SeriesLive slots and header already exist when
    // each series is bound to its slot and given its starting visibility.
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        const auto kind = static_cast<SeriesKind>(k);
        series_[k] = std::make_unique<ChartSeries>(kind, document_.SeriesLive[k]);
        series_[k]->SetVisible(SeriesVisibleFlag(document_, kind));
    }
    buttons_[static_cast<std::size_t>(LimitButton::Voltage)].Hint = "Show Voltage Limit";
    buttons_[static_cast<std::size_t>(LimitButton::Capacity)].Hint = "Show Capacity Limit";
    buttons_[static_cast<std::size_t>(LimitButton::Temperature)].Hint = "Show Temperature Limit";
}

GraphModel::~GraphModel() {
    // Stops and joins the threads before any member is destroyed, because they read document_ and
    // the series.
    CancelRefills();
}

void GraphModel::ReapFinishedRefills() {
    // Only threads that have already ended are removed, so erasing never blocks the GUI thread.
    std::erase_if(refills_, [](const std::unique_ptr<TDrawThread>& refill) {
        return refill->Finished();  // its destructor joins a thread that has already ended
    });
}

void GraphModel::StartSeriesRefill(SeriesKind kind) {
    // Reaping first keeps refills_ from growing by one ended thread per call.
    ReapFinishedRefills();
    for (auto& refill : refills_) {
        if (refill->Kind() == kind) {
            refill->RequestStop();  // superseded: it would not install anyway
        }
    }
    ChartSeries& series = Series(kind);
    // BeginRefill clears and hides the series and returns the generation that the new thread must
    // carry in order to install.
    const std::uint64_t generation = series.BeginRefill(SeriesVisibleFlag(document_, kind));
    // Only the capacity and temperature curves have a follower the thread may seed; every other
    // kind gets nullptr.
    std::atomic<std::int32_t>* follower = kind == SeriesKind::Capacity ? &document_.CapacityTrack
                                          : kind == SeriesKind::Temperature
                                              ? &document_.TemperatureTrack
                                              : nullptr;
    // For example, a kind with index 3 sets bit 0b1000 in installed_.
    const std::uint32_t bit = 1U << SeriesIndex(kind);
    refills_.push_back(std::make_unique<TDrawThread>(
        document_, series, follower, TakeRefillSnapshot(document_, colors_, kind), generation,
        [this, bit] {
            // This runs on the refill thread; fetch_or keeps any bits other refills set before the
            // GUI thread took them.
            installed_.fetch_or(bit, std::memory_order_acq_rel);
            if (refillInstalled_) {
                refillInstalled_();
            }
        }));
}

void GraphModel::JoinRefills() {
    for (auto& refill : refills_) {
        refill->Join();
    }
    refills_.clear();
}

void GraphModel::CancelRefills() {
    // All stops are requested before the first join, so the threads wind down together instead of
    // one after another.
    for (auto& refill : refills_) {
        refill->RequestStop();
    }
    JoinRefills();
}

}  // namespace volt

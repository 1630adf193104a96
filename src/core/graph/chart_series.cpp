/*
 * Keeps one series' points, visibility and live state behind a single mutex, so the GUI thread,
 * the refill thread and the cursor each see every change whole. A refill is BeginRefill, which
 * empties the list and raises the generation, followed by InstallRefill with that generation;
 * RefillFailed and IsNewestRefill compare the same generation, so a superseded refill can neither
 * install nor report a failure. listId_ rises on each clear, recolour, refill start and install.
 * The live flag is also copied into an outside atomic so readers can test it without this lock.
 */
#include "graph/chart_series.h"

#include "common/time_text.h"
#include "graph/cgm_header.h"

namespace volt {

ChartSeries::ChartSeries(SeriesKind kind, std::atomic<std::int32_t>& live) noexcept
    : kind_(kind), liveMirror_(live) {
    // live_ starts true, so the mirror has to start on as well.
    liveMirror_.store(kFlagOn, std::memory_order_relaxed);
}

void ChartSeries::Clear() {
    const std::lock_guard lock(mutex_);
    points_.clear();
    ++listId_;
}

void ChartSeries::Append(double axis, Color color) {
    const std::lock_guard lock(mutex_);
    points_.push_back({static_cast<float>(axis), color});
}

void ChartSeries::SetVisible(bool visible) {
    const std::lock_guard lock(mutex_);
    visible_ = visible;
    // Setting visibleAtEnd_ too stops a running refill's install from undoing this choice.
    visibleAtEnd_ = visible;
}

void ChartSeries::Recolor(Color color) {
    const std::lock_guard lock(mutex_);
    RecolorLocked(color);
    // A list that changed colour is a new list to whoever keeps its spans.
    ++listId_;
    // A running refill built its points with the old colour; InstallRefill repaints them with this
    // one.
    if (!live_) {
        recolorAtInstall_ = color;
    }
}

void ChartSeries::RecolorLocked(Color color) noexcept {
    for (ChartPoint& point : points_) {
        point.Color = color;
    }
}

std::size_t ChartSeries::PointCount() const {
    const std::lock_guard lock(mutex_);
    return points_.size();
}

double ChartSeries::Value(std::size_t index) const {
    const std::lock_guard lock(mutex_);
    return points_.at(index).Axis;
}

Color ChartSeries::PointColor(std::size_t index) const {
    const std::lock_guard lock(mutex_);
    return points_.at(index).Color;
}

std::string ChartSeries::Label(std::size_t index) const {
    if (kind_ != SeriesKind::Voltage) {
        return {};
    }
    return "   " + TimeText(static_cast<std::int32_t>(index + 1)) + "   ";
}

bool ChartSeries::Visible() const {
    const std::lock_guard lock(mutex_);
    return visible_;
}

bool ChartSeries::Live() const {
    const std::lock_guard lock(mutex_);
    return live_;
}

std::uint64_t ChartSeries::ListId() const {
    const std::lock_guard lock(mutex_);
    return listId_;
}

std::vector<ChartPoint> ChartSeries::CopyPoints() const {
    const std::lock_guard lock(mutex_);
    return points_;
}

std::uint64_t ChartSeries::BeginRefill(bool visibleAtEnd) {
    std::vector<ChartPoint> old;
    {
        const std::lock_guard lock(mutex_);
        // old is declared outside the locked block, so it is destroyed after the lock guard and
        // the freeing happens with the lock released.
        old.swap(points_);  // the old list's memory goes now, not when the refill installs
        ++listId_;
        visible_ = false;
        visibleAtEnd_ = visibleAtEnd;
        SetLiveLocked(false);
        refillFailed_ = false;
        recolorAtInstall_.reset();
        return ++generation_;
    }
}

void ChartSeries::RefillFailed(std::uint64_t generation) {
    const std::lock_guard lock(mutex_);
    // A failure reported by a superseded refill is ignored; only the newest refill decides what
    // the next live append returns.
    if (generation == generation_) {
        refillFailed_ = true;
    }
}

bool ChartSeries::IsNewestRefill(std::uint64_t generation) const {
    const std::lock_guard lock(mutex_);
    return generation == generation_;
}

void ChartSeries::SetLiveLocked(bool live) noexcept {
    live_ = live;
    liveMirror_.store(live ? kFlagOn : kFlagOff, std::memory_order_relaxed);
}

}  // namespace volt

#pragma once
// Times each painting of a benchmark's loop on the wall clock and reports their median, which
// a busy machine disturbs less than the mean.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace volt::bench {

[[nodiscard]] inline double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

[[nodiscard]] inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

template <typename Paint>
void TimePaintings(benchmark::State& state, Paint&& paint) {
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        paint();
        times.push_back(Milliseconds(clock));
    }
    state.counters["median_ms"] = Median(times);
}

}  // namespace volt::bench

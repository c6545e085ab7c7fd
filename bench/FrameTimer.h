// FrameTimer: wall-clock milliseconds of each measured frame or step, reported as the median and
// the 99th percentile. Reserve enough room up front so timing allocates nothing.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

class FrameTimer {
public:
    explicit FrameTimer(std::size_t reserve) { ms_.reserve(reserve); }

    template <class F>
    void Time(F&& frame) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }

    /// Records a frame timed elsewhere.
    void Add(double ms) { ms_.push_back(ms); }

    std::size_t Count() const { return ms_.size(); }
    /// The median frame time so far (0 with none).
    double Median() {
        if (ms_.empty()) return 0;
        std::sort(ms_.begin(), ms_.end());
        return ms_[ms_.size() / 2];
    }

    /// Adds "ms_median" and "ms_p99" counters, their names after `prefix`.
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (ms_.empty()) return;
        std::sort(ms_.begin(), ms_.end());
        state.counters[prefix + "ms_median"] = ms_[ms_.size() / 2];
        state.counters[prefix + "ms_p99"] = ms_[std::min(ms_.size() - 1, ms_.size() * 99 / 100)];
    }

private:
    std::vector<double> ms_;
};

}  // namespace bench

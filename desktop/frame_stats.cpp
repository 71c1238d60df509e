// A ring of recent frame times.
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wp {

void FrameStats::add(float seconds) {
    // Once the ring is full, next_ points at the oldest frame time, so each add replaces it.
    times_[next_] = seconds;
    next_ = (next_ + 1) % window;
    count_ = std::min(count_ + 1, window);
}

float FrameStats::framesPerSecond() const {
    const float total = std::accumulate(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(count_), 0.0f);
    return total > 0 ? static_cast<float>(count_) / total : 0;
}

float FrameStats::p99() const {
    if (count_ == 0)
        return 0;
    // Selecting reorders the values, so it works on a copy; the ring must keep its order for add.
    std::array<float, window> sorted = times_;
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(count_);
    // With 240 frames this is ceil(237.6) - 1 = 237, the third longest; one frame gives 0.
    const auto rank = static_cast<std::ptrdiff_t>(std::ceil(0.99 * static_cast<double>(count_))) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + rank, end);
    return sorted[static_cast<std::size_t>(rank)];
}

} // namespace wp

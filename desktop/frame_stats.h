// Frame times of the last few seconds for the F1 statistics: frames per second and the 99th
// percentile frame time. Display-free.
#pragma once

#include <array>
#include <cstddef>

namespace wp {

class FrameStats {
public:
    static constexpr std::size_t window = 240; // frames remembered

    void add(float seconds);
    [[nodiscard]] float framesPerSecond() const; // 0 before the first frame
    // The frame time that 99 in 100 recent frames beat, in seconds.
    [[nodiscard]] float p99() const;

private:
    std::array<float, window> times_{};
    std::size_t count_ = 0; // frames seen, up to window
    std::size_t next_ = 0;
};

} // namespace wp

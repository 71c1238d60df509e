// Frame times of the last few seconds for the F1 statistics: frames per second and the 99th
// percentile frame time; where the last frame's time went. Display-free.
#pragma once

#include <array>
#include <chrono>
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

// Where one frame of the desktop loop spent its wall-clock time, in milliseconds.
struct FrameParts {
    double events = 0;       // window events, devices, buttons
    double tick = 0;         // the engine's frame, its fixed steps included
    int fixedSteps = 0;      // of the engine in that frame
    double sound = 0;        // the sound player's update
    double uiBuild = 0;      // the UI display lists
    double scene = 0;        // the 3D pass (the calls; the rasteriser may still be at work)
    double ui = 0;           // the UI, HUD and overlays into ImGui's lists
    double present = 0;      // ImGui's drawing and the swap
    double housekeeping = 0; // idle memory handed back
};

// Milliseconds since it was made or last read.
class PartClock {
public:
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

} // namespace wp

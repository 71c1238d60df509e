// The game clock and real time as components read them.
#pragma once

#include <cstdint>

namespace wp {

struct Time {
    float timeScale = 1;                 // 0 freezes the game clock, 1 runs it
    float deltaTime = 0;                 // game-clock seconds of this frame (real x timeScale)
    float unscaledDeltaTime = 0;         // real seconds of this frame
    float fixedDeltaTime = 1.0f / 60.0f; // seconds of one physics step
    double time = 0;                     // game-clock seconds since start
    double realtimeSinceStartup = 0;     // real seconds since start
    double fixedTime = 0;                // game-clock seconds of physics steps run
    std::uint64_t frameCount = 0;
    bool inFixedStep = false; // deltaTime reads fixedDeltaTime during a physics step
};

} // namespace wp

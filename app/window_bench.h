// wreckpark --bench-frames N: the renderer's benchmark in the window.
#pragma once

#include "app/game_options.h"

#include <memory>

namespace wp {

class Window;

// Plays a busy level (the autoplay driver at the wheel, wrecks burning) and draws `frames`
// frames of 1/60 s at each quality level in `window`, then prints each level's median and 99th
// percentile frame time (engine step, drawing and the finished picture). Returns the exit status.
int benchFrames(const GameOptions& options, std::unique_ptr<Window> window, int frames);

} // namespace wp

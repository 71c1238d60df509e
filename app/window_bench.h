// wreckpark --bench-frames N: the renderer's benchmark in the window.
#pragma once

#include "app/game_options.h"

#include <memory>

namespace wp {

class Window;

// A player's run at one quality level in `window`: the menus, the garage and the level
// selection drawn, then a busy level (the autoplay driver at the wheel, wrecks burning) of which
// `frames` frames of 1/60 s are timed (engine step, drawing and the finished picture). Prints
// the resident memory at each step and ends with a "result:" line. Returns the exit status.
int benchOneQuality(const GameOptions& options, std::unique_ptr<Window> window, int frames, int quality);

// Runs benchOneQuality for each quality level in a process of its own (this program again, with
// --quality), then prints the summary and the goals. Exit status 1 when a run failed or, in the
// full run, a goal was missed.
int benchEachQuality(const GameOptions& options);

} // namespace wp

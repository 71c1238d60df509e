// A replay in the window: the recorded frames run at 0.25x to 4x of their own time (speed changes
// how many run per drawn frame, never what they do), paused or not, seen from one of three
// cameras, with the keys written on screen. Space pauses, Left and Right (or - and +) change the
// speed, C switches the camera, Escape closes.
#pragma once

#include "desktop/desktop_app.h"
#include "desktop/window.h"

#include <functional>
#include <memory>
#include <string>

namespace wp {

class Engine;

struct ReplaySource {
    // Runs the next recorded frame through `tick(dt)`; false when none is left.
    std::function<bool(const std::function<void(float)>& tick)> next;
    std::string title;  // "Level 5 - vehicle 2", heading the keys
    std::string ending; // shown once the frames are done ("won in 0:37.5")
};

// The speeds the view steps through, slowest first.
inline constexpr float replaySpeeds[] = {0.25f, 0.5f, 1, 2, 4};

struct ReplayViewStart {
    float speed = 1; // one of replaySpeeds
    WindowRun run;   // counted frames of 1/60 s and a screenshot, or until closed
};

// Plays `source` on `engine` (whose level scene is open) until the window closes, Escape, or the
// counted frames are done. Returns the process exit status (1: the screenshot was not written).
int playReplayInWindow(Engine& engine, std::unique_ptr<Window> window, ReplaySource source,
                       const ReplayViewStart& start);

} // namespace wp

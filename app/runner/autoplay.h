// The runner's `autoplay [MAXSECONDS]` command: a built-in driver plays the loaded level scene
// through the player's input (throttle, steering, brakes), as a person would.
#pragma once

#include "platform/engine.h"

#include <functional>

namespace wp {

// Presses start under the mission panel (and resume under the pause panel), then drives toward
// the current objective's targets until an outcome panel shows or maxSeconds of game-clock time
// have passed (negative: the countdown's remaining time). `frame` runs one frame. Throws
// ScenarioRunner::CommandError("autoplay: no level is loaded") without a level scene.
void autoplay(Engine& engine, float maxSeconds, const std::function<void()>& frame);

} // namespace wp

// The F1 statistics window: frame rate, p99 frame time, draw calls, the scenes and the clock.
// Uses Dear ImGui; call it between Window::beginFrame and endFrame.
#pragma once

#include "desktop/frame_stats.h"
#include "platform/math.h"

namespace wp {

class Engine;

// Where the window goes on a window of `size`: at the left edge, below the level's top-left
// plates and above the on-screen controls, so it covers no HUD panel.
[[nodiscard]] Vec2 debugOverlayPlace(Vec2 size);

// Draws the window into the current ImGui frame; `drawCalls` of the last 3D pass.
void drawDebugOverlay(const Engine& engine, const FrameStats& frames, int drawCalls, Vec2 size);

} // namespace wp

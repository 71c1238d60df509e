// The F1 debug window: frame rate, active and loaded scenes, time scale.
// Uses Dear ImGui; call it between Window::beginFrame and endFrame.
#pragma once

namespace wp {

class Engine;

// Draws the window into the current ImGui frame.
void drawDebugOverlay(const Engine& engine);

} // namespace wp

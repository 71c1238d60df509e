// What the window draws over the game's own UI, beyond what the scenes hold: the on-screen
// driving controls, a pointer over each of the current objective's targets (or at the screen's
// edge toward the nearest one out of view), and a small map of the arena.
#pragma once

#include "desktop/touch_controls.h"
#include "platform/math.h"

#include <imgui.h>

namespace wp {

class Camera;
class Engine;

// Where the map sits: its box in window coordinates for a window of `size`, on the right under
// the pause button (scaled like the 1280 x 720 canvas).
struct MapBox {
    Vec2 min, max;
};
[[nodiscard]] MapBox mapBoxFor(Vec2 size);

// A world point on screen: window coordinates and whether it lies in front of the camera.
struct ScreenPoint {
    Vec2 at;
    bool inFront = false;
};
[[nodiscard]] ScreenPoint projectToScreen(const Camera& camera, Vec3 world, Vec2 size);

// Draws into `out` (window coordinates). The targets and map only while the player drives.
void drawHud(ImDrawList& out, const Engine& engine, const TouchControls* controls, Vec2 size);

} // namespace wp

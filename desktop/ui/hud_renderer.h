// What the window draws over the game's own UI, beyond what the scenes hold: the on-screen
// driving controls, a pointer over each of the current objective's targets (or at the screen's
// edge toward the nearest one out of view), and a small map of the arena.
#pragma once

#include "desktop/input/touch_controls.h"
#include "desktop/ui/font_atlas.h"
#include "desktop/ui/ui_display_list.h"
#include "platform/math.h"

#include <imgui.h>

#include <vector>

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

// Draws into `out` (window coordinates) in the game's label font, while the player drives: the
// map, the target pointers and their distances clear of the level's own widgets in `ui` (its
// panels and texts), of the map and of the controls, then the controls.
void drawHud(ImDrawList& out, const Engine& engine, const FontAtlas& fonts, const UiDisplayList& ui,
             const TouchControls* controls, Vec2 size);

// What the target pointers and labels keep clear of: the level's visible widgets (not those
// that fill a quarter of the screen or more) and the on-screen controls with a small margin.
[[nodiscard]] std::vector<UiRect> hudBlockedAreas(const UiDisplayList& ui, const TouchControls& controls, Vec2 size);

} // namespace wp

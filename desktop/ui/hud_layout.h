// Where the HUD's pieces go on screen: target pointers and their distance labels kept clear of
// each other, of the level's own panels and of the on-screen controls; the arrow at the screen's
// edge toward the nearest target out of view; markers kept inside the arena map. Display-free.
#pragma once

#include "desktop/ui/ui_layout.h"
#include "platform/math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wp {

// HUD lengths are canvas units of the 1280 x 720 reference, scaled like the level's canvas.
[[nodiscard]] float hudScale(Vec2 size);
// HUD text of `designPx` reference pixels on a screen of `size`: scaled, never under 12 pixels.
[[nodiscard]] float hudTextPx(Vec2 size, float designPx);

// A target of the objective in play, as the camera sees it.
struct HudTarget {
    Vec2 at; // window coordinates of the point above it (mirrored for one behind the camera)
    bool onScreen = false;
    float distance = 0; // metres from the player's vehicle
    bool enemy = false;
};

struct HudPointer {
    Vec2 tip;    // the triangle points down at it
    float width; // half the triangle's width
    bool enemy;
};

struct HudText {
    std::string text;
    UiRect box; // the text's own rectangle
    float px;
};

struct HudEdgeArrow {
    Vec2 tip;
    Vec2 direction; // unit, from the screen's middle toward the target
    float width;    // half the arrow's width
    bool enemy;
};

struct HudTargetLayout {
    std::vector<HudPointer> pointers;
    std::vector<HudText> labels;
    std::optional<HudEdgeArrow> edge;
};

// How wide a text of `px` pixels is drawn.
using TextWidth = std::function<float(const std::string& text, float px)>;

// The pointers over the on-screen targets (nearest first), each with its distance ("12 m") where
// a place is free of `blocked` areas, the other labels and the window's edges; and, when the
// nearest target is out of view, an arrow toward it at the edge, clear of `blocked`.
[[nodiscard]] HudTargetLayout layOutTargets(std::vector<HudTarget> targets, Vec2 size,
                                            const std::vector<UiRect>& blocked, const TextWidth& textWidth);

[[nodiscard]] bool overlaps(const UiRect& a, const UiRect& b);

// A map marker's place kept `margin` pixels inside the map's rectangle.
[[nodiscard]] Vec2 keepInside(Vec2 point, const UiRect& map, float margin);

} // namespace wp

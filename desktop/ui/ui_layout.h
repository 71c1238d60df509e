// Widget rectangle maths: where a RectTransform sits inside its parent, and the 2D frames that
// carry canvas units (y up) to screen pixels (y down). Display-free.
#pragma once

#include "platform/math.h"
#include "platform/ui.h"

#include <array>

namespace wp {

class GameObject;

// An axis-aligned rectangle in the units of its frame.
struct UiRect {
    Vec2 min, max;
    [[nodiscard]] float width() const { return max.x - min.x; }
    [[nodiscard]] float height() const { return max.y - min.y; }
    [[nodiscard]] Vec2 at(Vec2 fraction) const { return {min.x + fraction.x * width(), min.y + fraction.y * height()}; }
};

// A 2D affine map p -> (a*x + c*y + tx, b*x + d*y + ty).
struct UiFrame {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This frame after `inner` (inner is applied first).
    [[nodiscard]] UiFrame then(const UiFrame& inner) const;
    // Mean length a unit takes on screen (text sizes follow it).
    [[nodiscard]] float scale() const;
};

// A widget rectangle on screen: corners bottom left, bottom right, top right, top left of the
// widget (in pixels, y down; any rotation kept).
struct UiQuad {
    std::array<Vec2, 4> corners;
    [[nodiscard]] bool contains(Vec2 point) const;
    [[nodiscard]] UiRect bounds() const; // smallest screen-aligned rectangle around it
};

[[nodiscard]] UiQuad toScreen(const UiFrame& frame, const UiRect& rect);

// The rectangle of a widget inside `parent` (both in the parent's units). Per axis, equal anchors
// give a rectangle of `size`; spread anchors span that part of the parent plus `size` (so size 0
// stretches exactly). A widget without a RectTransform fills its parent.
[[nodiscard]] UiRect placeRect(const RectTransform* transform, const UiRect& parent);

// A canvas's own rectangle (in canvas units, origin bottom left) and the frame that puts it on a
// screen of `screenSize` pixels. With scaleWithScreen, the reference resolution fits the screen
// (the smaller of the two ratios); otherwise a canvas unit is a pixel.
struct CanvasPlacement {
    UiRect rect;
    UiFrame frame;
};
[[nodiscard]] CanvasPlacement placeCanvas(const Canvas& canvas, Vec2 screenSize);

// A widget's frame: its object's local position moves it, its local rotation (about z) and scale
// turn and size it about its pivot; children inherit it.
[[nodiscard]] UiFrame widgetFrame(const UiFrame& parent, const GameObject& object, const UiRect& rect, Vec2 pivot);

} // namespace wp

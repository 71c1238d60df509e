// Widget rectangle maths: anchors, pivots, canvas scaling and the frames that carry widgets from
// canvas units to screen pixels.
#include "desktop/ui/ui_layout.h"

#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

namespace wp {

// Placement runs from canvas units to pixels. placeCanvas gives the root rectangle and a frame
// that flips y, placeRect derives a child's rectangle from its parent's, widgetFrame composes an
// object's own move, turn and scale onto the parent frame, and toScreen maps a rectangle to its
// screen quad. Rectangles stay axis-aligned in their own units, so rotation lives only in the
// frames. No state is kept here: a parent's rectangle and frame have to be computed before those
// of its children.
UiFrame UiFrame::then(const UiFrame& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

// The square root of the area factor: scaling x by 2 and y by 8 gives 4. The absolute value is
// needed because the canvas frame flips y, which makes the determinant negative.
float UiFrame::scale() const { return std::sqrt(std::abs(a * d - b * c)); }

bool UiQuad::contains(Vec2 p) const {
    // Inside a convex quad: on the same side of every edge, whichever way it winds.
    bool anyPositive = false;
    bool anyNegative = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        Vec2 from = corners[i];
        Vec2 to = corners[(i + 1) % corners.size()];
        float side = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
        anyPositive |= side > 0;
        anyNegative |= side < 0;
    }
    return !(anyPositive && anyNegative);
}

UiRect UiQuad::bounds() const {
    UiRect r{corners[0], corners[0]};
    for (Vec2 p : corners) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

UiQuad toScreen(const UiFrame& frame, const UiRect& rect) {
    return {{frame.apply(rect.min), frame.apply({rect.max.x, rect.min.y}), frame.apply(rect.max),
             frame.apply({rect.min.x, rect.max.y})}};
}

UiRect placeRect(const RectTransform* t, const UiRect& parent) {
    if (!t)
        return parent;
    Vec2 lo = parent.at(t->anchorMin);
    Vec2 hi = parent.at(t->anchorMax);
    // In a parent spanning 0 to 100, anchors 0.25 and 0.75 with size 10 give 50 + 10 = 60. With
    // pivot 0.5 and no offset, pivotAt is 50 and the widget spans 20 to 80.
    Vec2 size{hi.x - lo.x + t->size.x, hi.y - lo.y + t->size.y};
    Vec2 pivotAt{lo.x + (hi.x - lo.x) * t->pivot.x + t->anchoredPosition.x,
                 lo.y + (hi.y - lo.y) * t->pivot.y + t->anchoredPosition.y};
    Vec2 min{pivotAt.x - t->pivot.x * size.x, pivotAt.y - t->pivot.y * size.y};
    return {min, {min.x + size.x, min.y + size.y}};
}

CanvasPlacement placeCanvas(const Canvas& canvas, Vec2 screen) {
    float s = 1;
    if (canvas.scaleWithScreen && canvas.referenceResolution.x > 0 && canvas.referenceResolution.y > 0)
        s = std::min(screen.x / canvas.referenceResolution.x, screen.y / canvas.referenceResolution.y);
    // A screen of zero width or height gives s = 0, which would divide by zero below; the negated
    // test also catches NaN.
    if (!(s > 0))
        s = 1;
    return {{{0, 0}, {screen.x / s, screen.y / s}}, {s, 0, 0, -s, 0, screen.y}};
}

UiFrame widgetFrame(const UiFrame& parent, const GameObject& object, const UiRect& rect, Vec2 pivot) {
    // The rotated and scaled local axes, seen straight on (an overlay has no perspective).
    Vec3 xAxis = object.localRotation() * Vec3{object.localScale().x, 0, 0};
    Vec3 yAxis = object.localRotation() * Vec3{0, object.localScale().y, 0};
    Vec2 p = rect.at(pivot);
    Vec2 move{object.localPosition().x, object.localPosition().y};
    // p' = move + p + L (q - p)
    UiFrame local{xAxis.x,
                  xAxis.y,
                  yAxis.x,
                  yAxis.y,
                  move.x + p.x - (xAxis.x * p.x + yAxis.x * p.y),
                  move.y + p.y - (xAxis.y * p.x + yAxis.y * p.y)};
    return parent.then(local);
}

} // namespace wp

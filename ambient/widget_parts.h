// The parts of an object that the ambient components move: turning it about one of its own axes,
// and the screen rectangle and filled image an indicator drives.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace wp {

// Turns the object's local rotation by `degrees` about its own `axis`, keeping the rotation
// normalised over many frames.
void spinLocal(GameObject& object, Vec3 axis, float degrees);
// The same about its local z axis: positive is counter-clockwise on screen.
inline void spinLocalZ(GameObject& object, float degrees) { spinLocal(object, {0, 0, 1}, degrees); }

// The screen rectangle and the filled image an indicator drives, looked up on its object when it
// starts; logs (naming the component) what is missing.
struct IndicatorParts {
    Ref<RectTransform> rect;
    Ref<FilledImage> image;
};
IndicatorParts findIndicatorParts(const Component& owner, bool needImage);

} // namespace wp

// The parts of a widget that the ambient components move: turning a widget about its own z axis,
// and the screen rectangle and filled image an indicator drives.
#pragma once

#include "platform/game_object.h"
#include "platform/ui.h"

namespace wp {

// Turns the object's local rotation by `degrees` about its local z axis (positive is
// counter-clockwise on screen), keeping the rotation normalised over many frames.
void spinLocalZ(GameObject& object, float degrees);

// The screen rectangle and the filled image an indicator drives, looked up on its object when it
// starts; logs (naming the component) what is missing.
struct IndicatorParts {
    Ref<RectTransform> rect;
    Ref<FilledImage> image;
};
IndicatorParts findIndicatorParts(const Component& owner, bool needImage);

} // namespace wp

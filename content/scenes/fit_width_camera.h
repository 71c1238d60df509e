// A camera that keeps what it shows across at 16:9 on narrower screens: on a portrait phone it
// widens its vertical field of view instead of cutting off the sides.
#pragma once

#include "platform/component.h"

namespace wp::content {

// On an object with a Camera. Every frame, at screens narrower than `referenceAspect`, sets the
// camera's vertical field of view so that the horizontal one stays what `fieldOfView` gives at
// that aspect; at wider screens the camera uses `fieldOfView` itself.
class FitWidthCamera : public Component {
    WP_COMPONENT(FitWidthCamera)
public:
    float fieldOfView = 45;           // vertical degrees at referenceAspect and wider
    float referenceAspect = 16.0f / 9; // width / height

    void lateUpdate();
};

} // namespace wp::content

// A camera that keeps what it shows across at 16:9 on narrower screens: on a portrait phone it
// widens its vertical field of view instead of cutting off the sides.
#pragma once

#include "platform/component.h"

namespace wp::content {

// On an object with a Camera. Every frame, at screens narrower than `referenceAspect`, widens the
// camera's vertical field of view so that the middle `widthKept` of what `fieldOfView` shows
// across at that aspect still fits across; it never goes below `fieldOfView`.
class FitWidthCamera : public Component {
    WP_COMPONENT(FitWidthCamera)
public:
    float fieldOfView = 45;            // vertical degrees at referenceAspect and wider
    float referenceAspect = 16.0f / 9; // width / height
    float widthKept = 1;               // 0..1: the part of the reference width kept in view

    void lateUpdate();
};

} // namespace wp::content

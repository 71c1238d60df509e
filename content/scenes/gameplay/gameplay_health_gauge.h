// An enemy's health bar drawn in the world: a box above the vehicle that shows the fill and
// colour of the bar's filled image and, while the scenes are drawn, turns to face the camera.
#pragma once

#include "platform/component.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace wp::content {

// On the bar's holder above the vehicle; `bar` is the filled image, `fill` the box showing it,
// `viewer` the camera it turns to while that is shown.
class HealthGauge : public Component {
    WP_COMPONENT(HealthGauge)
public:
    Ref<FilledImage> bar;
    Ref<MeshRenderer> fill;
    Ref<GameObject> viewer;
    float width = 1.6f; // metres of a full bar

    void lateUpdate();
};

} // namespace wp::content

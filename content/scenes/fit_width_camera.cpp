// The field of view of a camera fitted to the screen's width.
#include "content/scenes/fit_width_camera.h"

#include "platform/engine.h"
#include "platform/render.h"

#include <cmath>

namespace wp::content {

const ClassInfo FitWidthCamera::info{"FitWidthCamera", {}, {WP_FIELD(fieldOfView), WP_FIELD(referenceAspect)}};

void FitWidthCamera::lateUpdate() {
    Camera* camera = gameObject().getComponent<Camera>();
    const Vec2 screen = engine().input().screenSize;
    if (!camera || !(screen.x > 0) || !(screen.y > 0))
        return;
    const float aspect = screen.x / screen.y;
    if (aspect >= referenceAspect) {
        camera->fieldOfView = fieldOfView;
        return;
    }
    const float halfWidth = std::tan(fieldOfView * 0.5f * degToRad) * referenceAspect; // at unit distance
    camera->fieldOfView = 2 * std::atan(halfWidth / aspect) * radToDeg;
}

} // namespace wp::content

// The field of view of a camera fitted to the screen's width.
#include "content/scenes/widgets/fit_width_camera.h"

#include "platform/engine.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace wp::content {

const ClassInfo FitWidthCamera::info{
    "FitWidthCamera", {}, {WP_FIELD(fieldOfView), WP_FIELD(referenceAspect), WP_FIELD(widthKept)}};

void FitWidthCamera::lateUpdate() {
    Camera* camera = gameObject().getComponent<Camera>();
    const Vec2 screen = engine().input().screenSize;
    if (!camera || !(screen.x > 0) || !(screen.y > 0))
        return;
    const float aspect = screen.x / screen.y;
    // Half the kept width at unit distance, and the vertical angle that fits it at this aspect.
    const float halfWidth = std::tan(fieldOfView * 0.5f * degToRad) * referenceAspect * widthKept;
    camera->fieldOfView = std::max(fieldOfView, 2 * std::atan(halfWidth / aspect) * radToDeg);
}

} // namespace wp::content

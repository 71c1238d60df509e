// Applying a surface's grip and sky when its environment is shown: each listed vehicle's own
// grip scaled, every camera of the scene given the sky and the haze.
#include "content/scenes/gameplay/gameplay_surface.h"

#include "platform/engine.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace wp::content {

const ClassInfo GroundSurface::info{"GroundSurface", {}, {WP_FIELD(gripScale), WP_FIELD(fog)}};

void GroundSurface::onEnable() {
    for (const Driver& d : drivers)
        if (VehicleController* v = d.vehicle.get())
            v->grip = std::clamp(static_cast<int>(std::lround(static_cast<float>(d.grip) * gripScale)), 0, 100);
    engine().forEachObject([&](GameObject& o) {
        if (o.scene() == gameObject().scene())
            if (Camera* camera = o.getComponent<Camera>()) {
                camera->background = sky;
                camera->fogDistance = fog;
            }
    });
}

} // namespace wp::content

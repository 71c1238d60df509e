// An environment's surface: while its environment is shown, the level's vehicles drive with its
// grip and the cameras show its sky and haze.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

#include <vector>

namespace wp::content {

// On an environment's root object; the builder lists the vehicles and their own grip.
class GroundSurface : public Component {
    WP_COMPONENT(GroundSurface)
public:
    struct Driver {
        Ref<VehicleController> vehicle;
        int grip = 60; // the vehicle's own grip percentage
    };
    float gripScale = 1; // on this surface a vehicle grips as much as its own grip times this
    Color sky;
    float fog = 0; // metres at which the haze hides everything; 0: clear air
    std::vector<Driver> drivers;

    void onEnable() override;
};

} // namespace wp::content

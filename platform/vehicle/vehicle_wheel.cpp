// Wheel components: size, suspension and role of each wheel of a vehicle.
#include "platform/vehicle.h"

namespace wp {

const ClassInfo VehicleWheel::info{
    "VehicleWheel",
    {},
    {WP_FIELD(radius), WP_FIELD(suspensionLength), WP_FIELD(steered), WP_FIELD(driven), WP_FIELD(handbraked)}};

} // namespace wp

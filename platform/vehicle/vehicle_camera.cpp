// The follow camera: eases the camera rig behind the followed vehicle after everything has moved.
#include "platform/vehicle.h"

#include "platform/game_object.h"

#include <cmath>

namespace wp {
namespace {

constexpr float pi = 3.14159265358979f;

// The angle a - b brought into -pi..pi.
float angleBetween(float a, float b) {
    float d = std::fmod(a - b + pi, 2 * pi);
    if (d < 0)
        d += 2 * pi;
    return d - pi;
}

} // namespace

const ClassInfo VehicleCamera::info{"VehicleCamera",
                                    {WP_OP(Snap)},
                                    {WP_FIELD(target), WP_FIELD(distance), WP_FIELD(height), WP_FIELD(lookHeight),
                                     WP_FIELD(followSpeed), WP_FIELD(turnSpeed)}};

VehicleController* VehicleCamera::followed() const {
    if (VehicleController* t = target.get(); t && t->isActiveAndEnabled())
        return t;
    return VehicleController::player();
}

void VehicleCamera::Snap() {
    if (VehicleController* v = followed()) {
        last_ = &v->gameObject();
        place(v->gameObject(), 1, 1);
    }
}

void VehicleCamera::lateUpdate() {
    VehicleController* v = followed();
    if (!v)
        return;
    if (last_.get() != &v->gameObject()) {
        Snap();
        return;
    }
    const float dt = engine().time().deltaTime;
    place(v->gameObject(), 1 - std::exp(-followSpeed * dt), 1 - std::exp(-turnSpeed * dt));
}

void VehicleCamera::place(const GameObject& vehicle, float positionBlend, float headingBlend) {
    // Only the vehicle's heading counts: the camera does not pitch or roll with the body.
    const Vec3 forward = vehicle.forward();
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f)
        heading_ += angleBetween(std::atan2(forward.x, forward.z), heading_) * headingBlend;
    const Vec3 behind{std::sin(heading_), 0, std::cos(heading_)};
    const Vec3 wanted = vehicle.position() - behind * distance + Vec3{0, height, 0};
    GameObject& rig = gameObject();
    const Vec3 at = rig.position() + (wanted - rig.position()) * positionBlend;
    rig.setPosition(at);
    const Vec3 look = vehicle.position() + Vec3{0, lookHeight, 0} - at;
    const float yaw = std::atan2(look.x, look.z);
    const float pitch = std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z));
    rig.setRotation(Quat::euler({pitch * radToDeg, yaw * radToDeg, 0}));
}

} // namespace wp

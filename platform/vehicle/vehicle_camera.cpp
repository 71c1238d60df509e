// The follow camera: eases the camera rig behind the followed vehicle after everything has moved,
// and in front of whatever stands between them.
#include "platform/vehicle.h"

#include "platform/game_object.h"
#include "platform/physics.h"

#include <algorithm>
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
                                     WP_FIELD(followSpeed), WP_FIELD(turnSpeed), WP_FIELD(clearance)}};

VehicleController* VehicleCamera::followed() const {
    if (VehicleController* t = target.get(); t && t->isActiveAndEnabled())
        return t;
    return VehicleController::player();
}

void VehicleCamera::Snap() {
    if (VehicleController* v = followed()) {
        last_ = &v->gameObject();
        place(*v, 1, 1);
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
    place(*v, 1 - std::exp(-followSpeed * dt), 1 - std::exp(-turnSpeed * dt));
}

void VehicleCamera::place(const VehicleController& vehicle, float positionBlend, float headingBlend) {
    const RigidBody* body = vehicle.body();
    const Pose shown = body ? body->shownPose() : Pose{vehicle.gameObject().position(), vehicle.gameObject().rotation()};
    // Only the vehicle's heading counts: the camera does not pitch or roll with the body.
    const Vec3 forward = shown.rotation * Vec3{0, 0, 1};
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f)
        heading_ += angleBetween(std::atan2(forward.x, forward.z), heading_) * headingBlend;
    const Vec3 behind{std::sin(heading_), 0, std::cos(heading_)};
    const Vec3 wanted = shown.position - behind * distance + Vec3{0, height, 0};
    GameObject& rig = gameObject();
    Vec3 at = rig.position() + (wanted - rig.position()) * positionBlend;
    const Vec3 target = shown.position + Vec3{0, lookHeight, 0};
    const Vec3 sight = at - target;
    const float reach = length(sight);
    if (reach > 1e-3f) {
        const Vec3 along = sight * (1 / reach);
        if (auto hit = engine().extension<PhysicsWorld>().raycast(target, at + along * clearance, body, PhysicsWorld::RayTargets::scenery))
            at = target + along * std::max(0.0f, hit->fraction * (reach + clearance) - clearance);
    }
    rig.setPosition(at);
    const Vec3 look = target - at;
    if (look.x * look.x + look.z * look.z + look.y * look.y < 1e-6f)
        return;
    const float yaw = std::atan2(look.x, look.z);
    const float pitch = std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z));
    rig.setRotation(Quat::euler({pitch * radToDeg, yaw * radToDeg, 0}));
}

} // namespace wp

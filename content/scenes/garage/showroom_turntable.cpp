// The garage's turning stand.
#include "content/scenes/garage/showroom_turntable.h"

#include "platform/engine.h"

#include <algorithm>
#include <cmath>

namespace wp::content {
namespace {

constexpr float restingSpeed = 0.05f; // m/s and rad/s: moving slower on its own, a rider is at rest

// Radians between two rotations.
float angleBetween(Quat a, Quat b) {
    const float cosHalf = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(cosHalf, 1.0f));
}

} // namespace

const ClassInfo Turntable::info{"Turntable", {}, {WP_FIELD(degreesPerSecond), WP_FIELD(settleSeconds)}};

void Turntable::start() { rest_ = gameObject().localRotation(); }

bool Turntable::carries(const GameObject& rider) const {
    for (std::size_t i = 0; i < riders.size() && i < rides_.size(); ++i)
        if (riders[i].get() == &rider)
            return rides_[i].carried;
    return false;
}

void Turntable::update() {
    const float dt = engine().time().deltaTime;
    const float step = degreesPerSecond * dt;
    if (step == 0)
        return;
    // From the resting rotation each frame, so no rounding piles up over a long look.
    turned_ = std::fmod(turned_ + step, 360.0f);
    GameObject& stand = gameObject();
    stand.setLocalRotation(rest_ * Quat::axisAngle({0, 1, 0}, turned_ * degToRad));

    const Quat turn = Quat::axisAngle(stand.up(), step * degToRad);
    const Vec3 axis = stand.position();
    rides_.resize(riders.size());
    for (std::size_t i = 0; i < riders.size(); ++i) {
        GameObject* rider = riders[i].get();
        Ride& ride = rides_[i];
        if (!rider)
            continue;
        if (!rider->activeInHierarchy()) { // it settles again when it shows
            release(*rider, ride);
            continue;
        }
        const Pose now{rider->position(), rider->rotation()};
        const bool placedByUs =
            ride.placed && now.position == ride.placed->position && now.rotation == ride.placed->rotation;
        if (ride.carried && !placedByUs)
            release(*rider, ride); // moved by something else: it settles from there
        // How far its own physics moved it since the stand placed it last frame.
        const bool resting = ride.placed && length(now.position - ride.placed->position) < restingSpeed * dt &&
                             angleBetween(now.rotation, ride.placed->rotation) < restingSpeed * dt;
        carry(*rider, ride, turn, axis);
        RigidBody* body = rider->getComponent<RigidBody>();
        if (ride.carried || !body || body->isKinematic)
            continue;
        ride.restingFor = resting ? ride.restingFor + dt : 0;
        if (ride.restingFor >= settleSeconds) {
            body->isKinematic = true;
            ride.carried = true;
        }
    }
}

void Turntable::carry(GameObject& rider, Ride& ride, Quat turn, Vec3 axis) {
    rider.setPosition(axis + turn * (rider.position() - axis));
    rider.setRotation(turn * rider.rotation());
    ride.placed = Pose{rider.position(), rider.rotation()};
}

void Turntable::release(GameObject& rider, Ride& ride) {
    ride.restingFor = 0;
    ride.placed.reset();
    if (!ride.carried)
        return;
    ride.carried = false;
    if (RigidBody* body = rider.getComponent<RigidBody>())
        body->isKinematic = false;
}

} // namespace wp::content

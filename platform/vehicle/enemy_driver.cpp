// The enemy driver: steers its vehicle at where the target is going, and backs off when stuck.
#include "platform/vehicle.h"

#include "platform/game_object.h"
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

constexpr float aimSpread = 25 * degToRad;  // a target this far to the side gets full lock
constexpr float stuckBelowKmh = 3;
constexpr float maxLead = 1.5f;             // seconds

} // namespace

const ClassInfo EnemyDriver::info{"EnemyDriver",
                                  {},
                                  {WP_FIELD(target), WP_FIELD(aggression), WP_FIELD(stuckTime), WP_FIELD(reverseTime)}};

void EnemyDriver::fixedUpdate() {
    VehicleController* self = gameObject().getComponent<VehicleController>();
    if (!self)
        return;
    GameObject* goal = target.get();
    if (!goal)
        if (VehicleController* p = VehicleController::player(); p && p != self)
            goal = &p->gameObject();
    if (!goal || !goal->activeInHierarchy()) {
        self->input = {0, 0, 1, 0}; // nothing to chase: stand
        return;
    }
    const float dt = engine().time().deltaTime;
    if (reverseLeft_ > 0) {
        reverseLeft_ -= dt;
        self->input = {-0.8f, reverseSteer_, 0, 0};
        return;
    }

    const GameObject& me = gameObject();
    const float eagerness = std::clamp(aggression, 0.0f, 1.0f);
    const Vec3 toGoal = goal->position() - me.position();
    // Aim where the target will be by the time we get there, as far ahead as eagerness allows.
    Vec3 goalVelocity;
    if (const RigidBody* b = goal->getComponentInParent<RigidBody>())
        goalVelocity = b->velocity();
    const float closing = std::max(std::abs(self->speed()) / 3.6f, 3.0f);
    const float lead = eagerness * std::min(length(toGoal) / closing, maxLead);
    const Vec3 aim = me.rotation().inverse() * (toGoal + goalVelocity * lead);
    const float angle = std::atan2(aim.x, aim.z);

    float throttle = 0.55f + 0.45f * eagerness;
    if (std::abs(angle) > 60 * degToRad && self->speed() > 50)
        throttle *= 0.4f; // ease off into a hairpin
    // Pushing without moving (against a wall, wedged on the target): reverse, turning the nose
    // toward the target, then go again.
    stuckFor_ = std::abs(self->speed()) < stuckBelowKmh ? stuckFor_ + dt : 0;
    if (stuckFor_ > stuckTime) {
        stuckFor_ = 0;
        reverseLeft_ = reverseTime;
        reverseSteer_ = angle > 0 ? -1.0f : 1.0f;
    }
    self->input = {throttle, std::clamp(angle / aimSpread, -1.0f, 1.0f), 0, 0};
}

} // namespace wp

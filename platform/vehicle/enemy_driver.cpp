// The enemy driver: steers its vehicle round to a door of where the target is going, rams it,
// backs off when stuck, and rights itself when flipped.
#include "platform/vehicle.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/vehicle/vehicle_outline.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

constexpr float aimSpread = 25 * degToRad; // a target this far to the side gets full lock
constexpr float stuckBelowKmh = 3;
constexpr float maxLead = 1.5f;         // seconds
constexpr float laneWidth = 4;          // metres beside the target it swings out to
constexpr float corridor = 2.5f;        // metres beside the target's nose and tail that count as in front of them
constexpr float sideHysteresis = 1;     // metres past the middle before it picks the other side
constexpr float movingSpeed = 1.5f;     // m/s of a target that is on the move
constexpr float contactDistance = 0.5f; // metres between its nose and the target that count as a hit

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

} // namespace

const ClassInfo EnemyDriver::info{
    "EnemyDriver",
    {},
    {WP_FIELD(target), WP_FIELD(aggression), WP_FIELD(stuckTime), WP_FIELD(reverseTime), WP_FIELD(flippedTime)}};

// Where to drive now: a door of the target, or first a lane beside it while in front of its nose
// or behind its tail, so that the ram lands on the side.
Vec3 EnemyDriver::aimPoint(const GameObject& goal, const Sight& sight) {
    if (measured_.get() != &goal) {
        const vehicle::Outline box = vehicle::outlineOf(const_cast<GameObject&>(goal));
        measured_ = const_cast<GameObject*>(&goal);
        targetLow_ = box.min;
        targetHigh_ = box.max;
    }
    const GameObject::Frame& them = sight.goal;
    const Vec3 forward = normalized(flat(them.rotation * Vec3{0, 0, 1}));
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 centre = them.position + them.rotation * ((targetLow_ + targetHigh_) * 0.5f * them.scale);
    const float halfWidth = (targetHigh_.x - targetLow_.x) / 2;
    const Vec3 toMe = flat(sight.me.position - centre);
    const float across = dot(toMe, right);
    if (across * side_ < -sideHysteresis)
        side_ = -side_;
    // A target on the move is rammed where it is: meeting it nose to nose, whoever rams first
    // wins. One that stands still is taken in the side.
    standing_ = length(flat(sight.goalVelocity)) <= movingSpeed;
    if (!standing_)
        return centre;
    const bool door = std::abs(across) >= halfWidth + corridor;
    return centre + right * (side_ * (door ? halfWidth : halfWidth + laneWidth));
}

// Whether its nose is against the target's box (the target measured by aimPoint): against a side,
// or anywhere while the target stands.
bool EnemyDriver::touching(const Sight& sight) const {
    const GameObject::Frame& me = sight.me;
    const Vec3 ahead = me.rotation * Vec3{0, 0, 1};
    const Vec3 nose = sight.goal.rotation.inverse() * (me.position + ahead * reach_ - sight.goal.position);
    const Vec3 nearest{std::clamp(nose.x, targetLow_.x, targetHigh_.x), std::clamp(nose.y, targetLow_.y, targetHigh_.y),
                       std::clamp(nose.z, targetLow_.z, targetHigh_.z)};
    const bool onASide = nearest.x <= targetLow_.x || nearest.x >= targetHigh_.x;
    return (standing_ || onASide) && length(nose - nearest) < contactDistance;
}

bool EnemyDriver::recoverWhenFlipped(float dt, Quat turn) {
    GameObject& me = gameObject();
    flippedFor_ = (turn * Vec3{0, 1, 0}).y < 0.3f ? flippedFor_ + dt : 0;
    if (flippedFor_ < flippedTime)
        return false;
    flippedFor_ = 0;
    // Back on its wheels where it lies, facing the way it was heading.
    const Vec3 f = turn * Vec3{0, 0, 1};
    const float heading = std::atan2(f.x, f.z) * radToDeg;
    me.setPosition(me.position() + Vec3{0, 1, 0});
    me.setRotation(Quat::euler({0, heading, 0}));
    if (RigidBody* body = me.getComponent<RigidBody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    return true;
}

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
    GameObject::Frame mine = gameObject().worldFrame();
    if (recoverWhenFlipped(dt, mine.rotation))
        mine = gameObject().worldFrame();
    if (reverseLeft_ > 0) {
        reverseLeft_ -= dt;
        self->input = {-0.8f, reverseSteer_, 0, 0};
        return;
    }

    const float eagerness = std::clamp(aggression, 0.0f, 1.0f);
    if (reach_ < 0)
        reach_ = vehicle::outlineOf(gameObject()).max.z;
    Sight sight{mine, goal->worldFrame(), {}};
    if (const RigidBody* b = goal->getComponentInParent<RigidBody>())
        sight.goalVelocity = b->velocity();
    const Vec3 toGoal = aimPoint(*goal, sight) - sight.me.position;
    if (touching(sight)) {
        // Rammed: back off at once rather than shove the target round onto its bumper, then
        // come again.
        reverseLeft_ = reverseTime;
        reverseSteer_ = 0;
        stuckFor_ = 0;
        self->input = {-0.8f, 0, 0, 0};
        return;
    }
    // Aim where the target will be by the time we get there, as far ahead as eagerness allows.
    const RigidBody* body = self->body();
    const float kmh = body ? VehicleController::speedAlong(*body, sight.me.rotation * Vec3{0, 0, 1}) : 0.0f;
    const float closing = std::max(std::abs(kmh) / 3.6f, 3.0f);
    const float lead = eagerness * std::min(length(toGoal) / closing, maxLead);
    const Vec3 aim = sight.me.rotation.inverse() * (toGoal + sight.goalVelocity * lead);
    const float angle = std::atan2(aim.x, aim.z);

    float throttle = 0.55f + 0.45f * eagerness;
    if (std::abs(angle) > 60 * degToRad && kmh > 50)
        throttle *= 0.4f; // ease off into a hairpin
    // Pushing without moving (against a wall, wedged on the target): reverse, turning the nose
    // toward the target, then go again.
    stuckFor_ = std::abs(kmh) < stuckBelowKmh ? stuckFor_ + dt : 0;
    if (stuckFor_ > stuckTime) {
        stuckFor_ = 0;
        reverseLeft_ = reverseTime;
        reverseSteer_ = angle > 0 ? -1.0f : 1.0f;
    }
    self->input = {throttle, std::clamp(angle / aimSpread, -1.0f, 1.0f), 0, 0};
}

} // namespace wp

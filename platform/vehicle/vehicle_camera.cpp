// The follow camera: eases the camera rig behind the followed vehicle after everything has moved,
// rises over whatever would hide the vehicle, and fades the vehicles that stand in front of it.
//
// [SECTION] Sight lines
// [SECTION] Placement
// [SECTION] Fading the vehicles in the way
#include "platform/vehicle.h"

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle/vehicle_outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace wp {
namespace {

constexpr float pi = 3.14159265358979f;
constexpr float riseStep = 6 * degToRad; // the arc is searched in steps of this
constexpr float sinkSpeed = 2.5f;        // 1/s: how quickly a risen rig sinks back once clear
constexpr float riseSpeed = 10;          // 1/s: how quickly it rises over a vehicle
constexpr float outlineInset = 0.1f;     // sight lines end this share inside the outline's corners
constexpr float fadeOutSpeed = 60;       // 1/s: gone in a frame or two
constexpr float fadeInSpeed = 4;         // 1/s
constexpr float fadeMargin = 0.5f;       // metres round a vehicle that count as in the way
constexpr float healthBarReach = 1.3f;   // metres above a vehicle's roof its health bar reaches

// The angle a - b brought into -pi..pi.
float angleBetween(float a, float b) {
    float d = std::fmod(a - b + pi, 2 * pi);
    if (d < 0)
        d += 2 * pi;
    return d - pi;
}

float ease(float from, float to, float rate, float dt) { return to + (from - to) * std::exp(-rate * dt); }

Pose shownPoseOf(const GameObject& vehicle) {
    const RigidBody* body = vehicle.getComponent<RigidBody>();
    return body ? body->shownPose() : Pose{vehicle.position(), vehicle.rotation()};
}

} // namespace

// [SECTION] Sight lines

namespace {

enum class Blocked { no, byVehicle, byScenery };

// Whether something hides the vehicle from `eye`: the line from the looked-at point to just past
// the eye (the rig is never inside scenery), then the lines from the eye to the outline's lower
// corners (whatever stands between hides them before the upper ones).
Blocked blockedFrom(PhysicsWorld& world, const vehicle::Sight& sight, Vec3 eye, float clearance) {
    Blocked found = Blocked::no;
    auto hidesBehindScenery = [&](Vec3 from, Vec3 to) {
        const auto hit = world.raycast(from, to, sight.self);
        if (!hit)
            return false;
        if (!hit->collider || !hit->collider->attachedRigidBody() ||
            world.raycast(from, to, sight.self, PhysicsWorld::RayTargets::scenery))
            return true;
        found = Blocked::byVehicle;
        return false;
    };
    const Vec3 along = normalized(eye - sight.target);
    if (hidesBehindScenery(sight.target, eye + along * clearance))
        return Blocked::byScenery;
    for (std::size_t lower : {0u, 1u, 4u, 5u})
        if (hidesBehindScenery(eye, sight.outline[lower]))
            return Blocked::byScenery;
    return found;
}

} // namespace

// [SECTION] Placement

const ClassInfo VehicleCamera::info{"VehicleCamera",
                                    {WP_OP(Snap)},
                                    {WP_FIELD(target), WP_FIELD(distance), WP_FIELD(height), WP_FIELD(lookHeight),
                                     WP_FIELD(followSpeed), WP_FIELD(turnSpeed), WP_FIELD(clearance), WP_FIELD(maxRise),
                                     WP_FIELD(fadedAlpha)}};

VehicleController* VehicleCamera::followed() const {
    if (VehicleController* t = target.get(); t && t->isActiveAndEnabled())
        return t;
    return VehicleController::player();
}

void VehicleCamera::Snap() {
    if (VehicleController* v = followed()) {
        last_ = &v->gameObject();
        place(*v, 1, 1, 0);
    }
}

// Switched on again (the level's driving starts), it starts behind its vehicle, wherever it was.
void VehicleCamera::onEnable() { last_ = {}; }

void VehicleCamera::onDisable() { clearFades(); }

void VehicleCamera::lateUpdate() {
    if (!engine().app().drawn) { // nothing shows the view: placed once something draws it
        last_ = nullptr;
        return;
    }
    VehicleController* v = followed();
    if (!v)
        return;
    if (last_.get() != &v->gameObject()) {
        Snap();
        return;
    }
    const float dt = engine().time().deltaTime;
    place(*v, 1 - std::exp(-followSpeed * dt), 1 - std::exp(-turnSpeed * dt), dt);
}

void VehicleCamera::place(const VehicleController& vehicle, float positionBlend, float headingBlend, float dt) {
    const bool snap = positionBlend >= 1;
    GameObject& me = vehicle.gameObject();
    const Pose shown = shownPoseOf(me);
    // Only the vehicle's heading counts: the camera does not pitch or roll with the body.
    const Vec3 forward = shown.rotation * Vec3{0, 0, 1};
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f)
        heading_ += angleBetween(std::atan2(forward.x, forward.z), heading_) * headingBlend;
    const Vec3 ahead{std::sin(heading_), 0, std::cos(heading_)};
    const Vec3 wanted = shown.position - ahead * distance + Vec3{0, height, 0};
    follow_ = snap ? wanted : follow_ + (wanted - follow_) * positionBlend;

    if (snap) {
        const vehicle::Outline box = vehicle::outlineOf(me);
        outlineLow_ = box.min;
        outlineHigh_ = box.max;
    }
    vehicle::Sight sight{shown.position + Vec3{0, lookHeight, 0},
                         vehicle::Outline{outlineLow_, outlineHigh_}.corners(shown, outlineInset), vehicle.body(),
                         follow_};
    // The eased place, seen from the looked-at point: a direction, a reach and an elevation. The
    // rig keeps the direction and the reach and rises on that arc while something is in the way.
    const Vec3 offset = follow_ - sight.target;
    const float reach = length(offset);
    const float flat = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const Vec3 across = flat > 1e-4f ? Vec3{offset.x / flat, 0, offset.z / flat} : -ahead;
    const float base = std::atan2(offset.y, flat);
    const float highest = std::max(base, maxRise * degToRad);
    auto eyeAt = [&](float e) {
        return sight.target + across * (reach * std::cos(e)) + Vec3{0, reach * std::sin(e), 0};
    };

    // Sight lines and fades only matter to a picture: a Snap with nothing drawn just places the rig.
    const bool drawn = engine().app().drawn;
    if (drawn && reach > 1e-3f) {
        PhysicsWorld& world = engine().extension<PhysicsWorld>();
        const float held = snap ? base : std::max(elevation_, base);
        const float lowest = snap ? base : std::max(base, ease(held, base, sinkSpeed, dt));
        float chosen = lowest;
        std::optional<Vec3> pulledIn;
        if (const Blocked first = blockedFrom(world, sight, eyeAt(lowest), clearance); first != Blocked::no) {
            // Up the arc: where scenery no longer hides the vehicle the rig goes at once; past a
            // vehicle it rises quickly toward where nothing does.
            std::optional<float> pastScenery, clear;
            auto consider = [&](float e, Blocked b) {
                if (b != Blocked::byScenery && !pastScenery)
                    pastScenery = e;
                if (b == Blocked::no)
                    clear = e;
                return clear.has_value();
            };
            auto at = [&](float e) { return consider(e, blockedFrom(world, sight, eyeAt(e), clearance)); };
            bool done = consider(lowest, first) || (held > lowest && at(held));
            for (float e = std::max(lowest, held) + riseStep; !done && e < highest + riseStep; e += riseStep)
                done = at(std::min(e, highest));
            // Scenery hides it from the whole arc behind (backed in under an overhang): on over the
            // top, looking back at it from ahead.
            for (float e = std::max(highest, held) + riseStep; !pastScenery && e < pi - base; e += riseStep)
                at(e);
            if (pastScenery) {
                const float goal = clear.value_or(highest);
                chosen = std::max(*pastScenery, snap ? goal : std::min(goal, ease(held, goal, riseSpeed, dt)));
            } else {
                // Scenery all the way round (under a roof): in front of it on the highest line.
                chosen = highest;
                const Vec3 top = eyeAt(highest);
                const Vec3 along = (top - sight.target) * (1 / reach);
                if (auto hit = world.raycast(sight.target, top + along * clearance, sight.self,
                                             PhysicsWorld::RayTargets::scenery))
                    pulledIn = sight.target + along * std::max(0.0f, hit->fraction * (reach + clearance) - clearance);
            }
        }
        elevation_ = chosen;
        sight.eye = pulledIn.value_or(eyeAt(chosen));
    }
    GameObject& rig = gameObject();
    rig.setPosition(sight.eye);
    if (drawn)
        fadeVehiclesInTheWay(vehicle, sight, snap ? 1.0f : dt);
    const Vec3 look = sight.target - sight.eye;
    if (dot(look, look) < 1e-6f)
        return;
    const float yaw = std::atan2(look.x, look.z);
    const float pitch = std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z));
    rig.setRotation(Quat::euler({pitch * radToDeg, yaw * radToDeg, 0}));
}

// [SECTION] Fading the vehicles in the way

namespace {

void applyFade(GameObject& vehicle, float fade) {
    vehicle.forEachInTree([fade](GameObject& o) {
        if (auto* mesh = o.getComponent<MeshRenderer>())
            mesh->fade = fade;
    });
}

} // namespace

void VehicleCamera::fadeVehiclesInTheWay(const VehicleController& followed, const vehicle::Sight& sight, float dt) {
    for (Other& o : others_)
        o.seen = false;
    const float near = length(sight.eye - sight.target) + 8;
    engine().forEachLive<VehicleController>([&](VehicleController& live) {
        const VehicleController* v = &live;
        if (v == &followed)
            return;
        GameObject& vehicle = v->gameObject();
        const Pose pose = shownPoseOf(vehicle);
        if (length(pose.position - sight.target) > near)
            return;
        auto it =
            std::find_if(others_.begin(), others_.end(), [&](const Other& o) { return o.vehicle.get() == &vehicle; });
        if (it == others_.end()) {
            const vehicle::Outline box = vehicle::outlineOf(vehicle);
            others_.push_back({&vehicle, box.min, box.max + Vec3{0, healthBarReach, 0}});
            it = others_.end() - 1;
        }
        it->seen = true;
        // In the way: the vehicle (with its bar) on a sight line short of the outline, or near one
        // short of the followed vehicle's surroundings (it fades before it gets there, and a
        // vehicle against the followed one's far side is not in the way).
        const Vec3 margin{fadeMargin, fadeMargin, fadeMargin};
        const vehicle::Outline exact{it->low, it->high}, grown{it->low - margin, it->high + margin};
        auto blocks = [&](Vec3 to) {
            const Vec3 back = sight.eye - to;
            const float l = length(back);
            return (l > 0.1f && vehicle::crosses(exact, pose, sight.eye, to + back * (0.1f / l))) ||
                   (l > 2 * fadeMargin && vehicle::crosses(grown, pose, sight.eye, to + back * (2 * fadeMargin / l)));
        };
        bool inTheWay = blocks(sight.target);
        for (const Vec3& corner : sight.outline)
            inTheWay = inTheWay || blocks(corner);
        const float wanted = inTheWay ? fadedAlpha : 1.0f;
        float fade = ease(it->fade, wanted, inTheWay ? fadeOutSpeed : fadeInSpeed, dt);
        if (std::abs(fade - wanted) < 0.01f)
            fade = wanted;
        if (fade != it->fade) {
            it->fade = fade;
            applyFade(vehicle, fade);
        }
    });
    // Vehicles gone from near the view show as they are.
    std::erase_if(others_, [](Other& o) {
        if (o.seen)
            return false;
        if (GameObject* vehicle = o.vehicle.get(); vehicle && o.fade != 1)
            applyFade(*vehicle, 1);
        return true;
    });
}

void VehicleCamera::clearFades() {
    for (Other& o : others_)
        if (GameObject* vehicle = o.vehicle.get(); vehicle && o.fade != 1)
            applyFade(*vehicle, 1);
    others_.clear();
}

} // namespace wp

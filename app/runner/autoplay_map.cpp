// Footprints of the scene's box colliders (turned and leaning boxes projected on the ground) and
// the ray and distance tests the driver uses on them.
#include "app/runner/autoplay_map.h"

#include "platform/game_object.h"
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

namespace wp::autodrive {
namespace {

constexpr float groundTop = 0.35f;   // boxes whose top is below this are driven over
constexpr float overheadFrom = 2.5f; // boxes whose bottom is above this are driven under
constexpr float deadlyBelow = -5;    // death zones whose top is deeper than this are the abyss

} // namespace

bool Footprint::holds(Vec2 p, float margin) const {
    const Vec2 d{p.x - center.x, p.y - center.y};
    const float along = d.x * axis.x + d.y * axis.y;
    const float across = d.x * axis.y - d.y * axis.x;
    return std::abs(across) <= half.x + margin && std::abs(along) <= half.y + margin;
}

float Footprint::distance(Vec2 p) const {
    const Vec2 d{p.x - center.x, p.y - center.y};
    const float along = std::max(std::abs(d.x * axis.x + d.y * axis.y) - half.y, 0.0f);
    const float across = std::max(std::abs(d.x * axis.y - d.y * axis.x) - half.x, 0.0f);
    return std::hypot(along, across);
}

float GroundPlan::toDanger(Vec2 p) const {
    float nearest = 1e9f;
    for (const Footprint& f : deadly)
        nearest = std::min(nearest, f.distance(p));
    return nearest;
}

float GroundPlan::toSolid(Vec2 p) const {
    float nearest = 1e9f;
    for (const Footprint& f : solid)
        nearest = std::min(nearest, f.distance(p));
    return nearest;
}

float Footprint::hit(Vec2 from, Vec2 dir, float margin, float reach) const {
    // Into the box's axes, then a slab test against the grown rectangle.
    const Vec2 d{from.x - center.x, from.y - center.y};
    const float o[2] = {d.x * axis.y - d.y * axis.x, d.x * axis.x + d.y * axis.y};
    const float v[2] = {dir.x * axis.y - dir.y * axis.x, dir.x * axis.x + dir.y * axis.y};
    const float h[2] = {half.x + margin, half.y + margin};
    // Already within the margin (backed up against it): only heading further in, across the
    // nearest side, is blocked.
    if (std::abs(o[0]) <= h[0] && std::abs(o[1]) <= h[1]) {
        const int nearest = h[0] - std::abs(o[0]) < h[1] - std::abs(o[1]) ? 0 : 1;
        return v[nearest] * o[nearest] < 0 ? 0.0f : -1.0f;
    }
    float enter = 0;
    float leave = reach;
    for (int i = 0; i < 2; ++i) {
        if (std::abs(v[i]) < 1e-6f) {
            if (std::abs(o[i]) > h[i])
                return -1;
            continue;
        }
        float t0 = (-h[i] - o[i]) / v[i];
        float t1 = (h[i] - o[i]) / v[i];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return -1;
    }
    return enter;
}

GroundPlan readGroundPlan(const PhysicsWorld& physics) {
    GroundPlan plan;
    for (const Collider* box : physics.colliders()) {
        const Collider::Shape shape = box->shape();
        if (shape.kind != Collider::Shape::Kind::box)
            continue;
        const GameObject& o = box->gameObject();
        const RigidBody* body = box->attachedRigidBody();
        const bool deadly = box->isTrigger && o.tag == "DeathCollider";
        if (box->isTrigger ? !deadly : body && !body->isKinematic)
            continue; // other triggers and moving vehicles are not part of the plan
        const Vec3 scale = o.lossyScale();
        const Vec3 size{std::abs(shape.size.x * scale.x), std::abs(shape.size.y * scale.y),
                        std::abs(shape.size.z * scale.z)};
        const Quat turn = o.rotation();
        const Vec3 middle = o.position() + turn * (box->center * scale);
        // The vertical reach of the turned box (ramps lean).
        const Vec3 up = turn * Vec3{0, 1, 0};
        const Vec3 fwd = turn * Vec3{0, 0, 1};
        const Vec3 side = turn * Vec3{1, 0, 0};
        const float reachUp = (std::abs(side.y) * size.x + std::abs(up.y) * size.y + std::abs(fwd.y) * size.z) / 2;
        const float top = middle.y + reachUp;
        const float bottom = middle.y - reachUp;
        Footprint f;
        f.center = flat(middle);
        const Vec3 along = normalized(Vec3{fwd.x, 0, fwd.z});
        f.axis = length(along) > 0.5f ? Vec2{along.x, along.z} : Vec2{0, 1};
        // The footprint of the turned box: its extents projected on the ground along its axes.
        const Vec2 across{f.axis.y, -f.axis.x};
        f.half = {(std::abs(side.x * across.x + side.z * across.y) * size.x +
                   std::abs(up.x * across.x + up.z * across.y) * size.y +
                   std::abs(fwd.x * across.x + fwd.z * across.y) * size.z) /
                      2,
                  (std::abs(side.x * f.axis.x + side.z * f.axis.y) * size.x +
                   std::abs(up.x * f.axis.x + up.z * f.axis.y) * size.y +
                   std::abs(fwd.x * f.axis.x + fwd.z * f.axis.y) * size.z) /
                      2};
        f.owner = body ? static_cast<const void*>(&body->gameObject()) : &o;
        if (deadly) {
            if (top > deadlyBelow)
                plan.deadly.push_back(f);
        } else if (top > groundTop && bottom < overheadFrom) {
            plan.solid.push_back(f);
        }
    }
    return plan;
}

} // namespace wp::autodrive

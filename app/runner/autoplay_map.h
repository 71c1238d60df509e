// What the autoplay driver knows of a level's ground plan: the footprints of the things it must
// not drive into (walls, obstacles, ramps, props, wrecks) and of the death zones it must keep
// away from, read from the live colliders of the scene.
#pragma once

#include "platform/math.h"
#include "platform/physics.h"

#include <vector>

namespace wp::autodrive {

// A box's footprint on the ground: centre (x, z), half extents along its own axes, and the
// direction of its local +z (unit, in x, z).
struct Footprint {
    Vec2 center;
    Vec2 half;
    Vec2 axis{0, 1};
    const void* owner = nullptr; // the collider's object, to leave a target out

    // Distance along the ray from `from` in the unit direction `dir` (x, z) to this footprint
    // grown by `margin`, or a negative value when the ray misses it within `reach`. From inside
    // the grown footprint, a ray toward its middle hits at 0 and one away from it misses.
    [[nodiscard]] float hit(Vec2 from, Vec2 dir, float margin, float reach) const;
    [[nodiscard]] bool holds(Vec2 p, float margin) const;
    // Metres from `p` to the footprint (0 inside).
    [[nodiscard]] float distance(Vec2 p) const;
};

struct GroundPlan {
    std::vector<Footprint> solid;  // static and kinematic boxes that stand out of the ground
    std::vector<Footprint> deadly; // death zones near the ground (not the abyss far below)

    // Metres from `p` to the nearest death zone (large when there is none).
    [[nodiscard]] float toDanger(Vec2 p) const;
    // Metres from `p` to the nearest solid box.
    [[nodiscard]] float toSolid(Vec2 p) const;
};

// Reads the plan from the live box colliders of the physics world.
[[nodiscard]] GroundPlan readGroundPlan(const PhysicsWorld& physics);

[[nodiscard]] inline Vec2 flat(Vec3 v) { return {v.x, v.z}; }

} // namespace wp::autodrive

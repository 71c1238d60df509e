// The box round a vehicle's solid colliders, and whether a line of sight passes through it: the
// follow camera keeps the vehicle it follows in view and fades the vehicles in front of it.
// Internal to the vehicle kit.
#pragma once

#include "platform/math.h"
#include "platform/physics.h"

#include <array>

namespace wp {
class GameObject;
}

namespace wp::vehicle {

// In the vehicle's own axes: its origin and rotation.
struct Outline {
    Vec3 min, max;

    [[nodiscard]] Vec3 centre() const { return (min + max) * 0.5f; }
    // The eight corners (bit 0: +x, bit 1: +y, bit 2: +z), pulled `inset` (0..1) of the way toward the centre, at
    // `pose`.
    [[nodiscard]] std::array<Vec3, 8> corners(const Pose& pose, float inset) const;
};

// What the follow camera must see: the point it looks at and the corners of the followed vehicle.
struct Sight {
    Vec3 target;
    std::array<Vec3, 8> outline;
    const RigidBody* self = nullptr;
    Vec3 eye; // where the rig ends up this frame
};

// The box round every solid collider of the vehicle's tree, enabled or not (a wreck keeps its
// size); a vehicle without one gets a box of a car's size.
[[nodiscard]] Outline outlineOf(GameObject& vehicle);

// Whether the segment from a to b passes through `outline` placed at `pose`.
[[nodiscard]] bool crosses(const Outline& outline, const Pose& pose, Vec3 a, Vec3 b);

} // namespace wp::vehicle

// The box round a vehicle and the segment test against it.
#include "platform/vehicle/vehicle_outline.h"

#include "platform/game_object.h"

#include <algorithm>
#include <limits>

namespace wp::vehicle {

// outlineOf gathers the collider corners of a vehicle's tree into one box, corners places such a
// box in the world as eight points, and crosses tests a segment against it. The box leaves out the
// vehicle's position and rotation but includes its scale, so a pose is enough to place it.
std::array<Vec3, 8> Outline::corners(const Pose& pose, float inset) const {
    const Vec3 c = centre();
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        out[static_cast<std::size_t>(i)] = pose.position + pose.rotation * (corner + (c - corner) * inset);
    }
    return out;
}

Outline outlineOf(GameObject& vehicle) {
    constexpr float huge = std::numeric_limits<float>::max();
    // Starts inside out, so that the first corner sets both ends; if no solid collider is found it
    // stays that way, which the check after the loop detects.
    Outline box{{huge, huge, huge}, {-huge, -huge, -huge}};
    const Vec3 origin = vehicle.position();
    const Quat toLocal = vehicle.rotation().inverse();
    vehicle.forEachInTree([&](GameObject& o) {
        const auto* collider = o.getComponent<BoxCollider>();
        if (!collider || collider->isTrigger)
            return;
        const Vec3 half = collider->size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner =
                collider->center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
            const Vec3 p = toLocal * (o.transformPoint(corner) - origin);
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
        }
    });
    if (box.min.x > box.max.x)
        return {{-0.9f, -0.3f, -2}, {0.9f, 1.2f, 2}};
    return box;
}

bool crosses(const Outline& outline, const Pose& pose, Vec3 a, Vec3 b) {
    // Slab test in the box's own axes.
    const Quat toLocal = pose.rotation.inverse();
    const Vec3 from = toLocal * (a - pose.position);
    const Vec3 d = toLocal * (b - a);
    // Fractions of the segment inside all slabs so far. From z = -5 to 5 through a box of -2..2
    // they become 0.3 and 0.7.
    float enter = 0, leave = 1;
    const float starts[] = {from.x, from.y, from.z};
    const float steps[] = {d.x, d.y, d.z};
    const float lows[] = {outline.min.x, outline.min.y, outline.min.z};
    const float highs[] = {outline.max.x, outline.max.y, outline.max.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this slab: dividing would be meaningless, and only the starting point
        // decides.
        if (std::abs(steps[axis]) < 1e-6f) {
            if (starts[axis] < lows[axis] || starts[axis] > highs[axis])
                return false;
            continue;
        }
        float t0 = (lows[axis] - starts[axis]) / steps[axis];
        float t1 = (highs[axis] - starts[axis]) / steps[axis];
        // A segment running towards the negative side meets the high face first.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

} // namespace wp::vehicle

// The Bullet objects behind the physics components, for the vehicle kit (which builds Bullet
// vehicles on the world's bodies). Internal to the platform layer.
#pragma once

#include "platform/physics/world_state.h"

namespace wp::physics {

[[nodiscard]] inline btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world) { return Access::of(world).world; }

// The Bullet body of a rigid body, brought up to date first; null while it is not in the world.
[[nodiscard]] inline btRigidBody* bulletBody(PhysicsWorld& world, RigidBody& body) {
    Access::of(world).flush();
    BodyState& s = Access::of(body);
    return s.inWorld ? s.rigid.get() : nullptr;
}

// The Bullet body as it stands, when it is in the world and nothing of it waits to be rebuilt
// (the world rebuilds what changed before its next step); null otherwise.
[[nodiscard]] inline btRigidBody* builtBulletBody(const RigidBody& body) {
    const BodyState& s = Access::of(body);
    return s.inWorld && !s.dirty ? s.rigid.get() : nullptr;
}

// Changes whenever a static solid collider comes, moves or goes.
[[nodiscard]] inline const std::uint64_t& staticsVersion(PhysicsWorld& world) {
    return Access::of(world).staticsVersion;
}

// Where the Bullet body's frame sits: the centre of mass from the object's origin, in the object's
// axes (metres).
[[nodiscard]] inline Vec3 bodyCenterOffset(const RigidBody& body) { return Access::of(body).centerOffset; }

} // namespace wp::physics

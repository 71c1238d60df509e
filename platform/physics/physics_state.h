// What the physics world keeps for each collider and rigid body: the Bullet objects built from
// them and the settings and poses those were built from. Internal to the physics library.
#pragma once

#include "platform/physics.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace wp::physics {

struct BodyState;

// What a Bullet collision object stands for (its user pointer).
struct Handle {
    Collider* collider = nullptr;     // a collider with a collision object of its own
    BodyState* body = nullptr;        // a body: its compound holds its solid colliders
    const RigidBody* owner = nullptr; // the body both kinds move with; no pairs form within one

    // The collider behind a contact on this object (index: the compound child, -1 otherwise).
    [[nodiscard]] Collider* colliderAt(int index) const;
};

struct ColliderState {
    std::uint32_t id = 0; // registration number; 0 while not in the world
    std::size_t slot = 0; // index in WorldState::colliders
    RigidBody* owner = nullptr;
    const GameObject* searchedFrom = nullptr; // the object's parent when the owner was looked up
    bool dirty = true;                        // rebuild before the next step
    bool moved = false;                       // in WorldState::moved

    // What the Bullet side was built from (its shape, centre and trigger flag: WorldState::built).
    Vec3 builtScale{1, 1, 1};

    // A collision object of its own: triggers and static solids. Solids of a body are children
    // of the body's compound instead.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool awake = false; // simulated this step (built or moved); asleep otherwise
    Handle handle;
    Pose synced; // the object pose last given to Bullet
    Pose seen;   // the object's world pose and scale when this step began
    Vec3 seenScale{1, 1, 1};
};

struct BodyState {
    bool registered = false; // the body is live and in WorldState::bodies
    std::size_t slot = 0;
    bool dirty = true;
    std::vector<Collider*> members; // colliders that move with this body, triggers included

    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<Collider*> children; // compound child i; null once that collider has left
    bool inWorld = false;
    Handle handle;

    // Settings the Bullet body was built with.
    float builtMass = 0;
    bool builtKinematic = false;
    bool builtGravity = true;
    Vec3 builtCenterOfMass;
    Vec3 centerOffset;               // centre of mass from the object's origin, object axes, metres
    Pose written;                    // the object pose after the last write-back or move
    bool resting = false;            // kinematic, put to sleep while the game leaves it where it is
    int stillSteps = 0;              // kinematic: steps begun unmoved since it was built or moved
    std::uint64_t touchedAtStep = 0; // kinematic: the last step (plus one) it touched a simulated body

    // Kept on this side while no Bullet body is in the world.
    Vec3 velocity;
    Vec3 angularVelocity;
    Vec3 force; // pending for the next step
    Pose previous;
    Pose current;
};

// The internal state behind the public classes.
struct Access {
    static ColliderState& of(const Collider& c) { return *c.state_; }
    static BodyState& of(const RigidBody& b) { return *b.state_; }
    static WorldState& of(const PhysicsWorld& w) { return *w.state_; }
};

inline Collider* Handle::colliderAt(int index) const {
    if (collider)
        return collider;
    if (body && index >= 0 && static_cast<std::size_t>(index) < body->children.size())
        return body->children[static_cast<std::size_t>(index)];
    return nullptr;
}

} // namespace wp::physics

// The physics world's inside: the Bullet world, the live colliders and bodies, and how they are
// built and kept in step with their objects. Internal to the physics and vehicle libraries.
#pragma once

#include "platform/physics/physics_state.h"
#include "platform/physics/trigger_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace wp::physics {

// Broadphase filter: the usual group and mask test, no pairs between the parts of one body and,
// when asked, none between a trigger and a static solid.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    bool triggersIgnoreScenery = false;
};

// Collision groups (Bullet's filter bits).
inline constexpr int groupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int groupStatic = btBroadphaseProxy::StaticFilter; // static and kinematic
inline constexpr int groupTrigger = btBroadphaseProxy::SensorTrigger;

// Bullet's pools of contact manifolds and pair algorithms, sized for a level (its busiest holds
// about 30 of each; past them Bullet takes memory from the heap). Its defaults of 4096 each
// cost 4.4 MB a world.
[[nodiscard]] btDefaultCollisionConstructionInfo poolSizes();

struct WorldState {
    explicit WorldState(Engine& engine);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    Engine& engine;
    PairFilter filter;
    TriggerTracker triggers;

    // What a registered collider's Bullet side was built from, with where the collider keeps its
    // size: each step compares these with the collider's fields, so they sit side by side.
    struct Built {
        const Vec3* boxSize = nullptr;       // the collider's own field, when it is a box
        const float* sphereRadius = nullptr; // the collider's own field, when it is a sphere
        Collider::Shape shape;
        Vec3 center;
        bool trigger = false;
    };

    std::vector<Collider*> colliders;  // registered (live) colliders
    std::vector<Built> built;          // by the colliders' slots
    std::vector<RigidBody*> bodies;    // registered (live) bodies
    std::vector<ColliderState*> awake; // own collision objects simulated this step
    // The registered colliders on each object, and those whose object (or an ancestor) moved
    // since their pose was last read: only these read their pose and scale again.
    std::unordered_map<const GameObject*, std::vector<Collider*>> collidersOn;
    std::vector<Collider*> moved;
    std::vector<GameObject*> movedObjects; // scratch: the engine's list of this step
    std::uint32_t nextId = 1;
    bool ownersDirty = false;   // a body came or went: colliders look for theirs again
    bool rebuildPending = true; // a collider or body was marked dirty since the last flush
    std::uint64_t steps = 0;
    std::uint64_t staticsVersion = 0; // changes when a solid collider of no body comes, moves or goes

    // --- Registration (component hooks) ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void forgetBody(RigidBody& b); // a body that is going away lets go of its colliders

    // --- One step ---
    void step(float dt);
    // Builds what changed since the last step (also before the vehicle kit reads a body).
    void flush();

private:
    void collectMoved();
    void markMoved(const GameObject& o);
    void markMoved(Collider& c);
    void detectChanges();
    void markDirty(Collider& c); // and its body: rebuilt before the next step
    void recordBuilt(const Collider& c);
    [[nodiscard]] static bool builtAsIs(const Collider& c, const Built& b);
    void resolveOwner(Collider& c);
    void detachFromOwner(Collider& c);
    void rebuildBody(RigidBody& b);
    void rebuildCollider(Collider& c);
    void removeOwnObject(ColliderState& s);
    void wake(ColliderState& s);
    void syncInbound();
    void markKinematicsTouchingSimulated();
    void restOrWakeKinematic(BodyState& s, bool movedNow);
    void writeBack();
    // No dynamic body and no trigger: nothing for a Bullet step to simulate or detect.
    [[nodiscard]] bool onlyCarried() const;
    void carryKinematic(float dt);
};

} // namespace wp::physics

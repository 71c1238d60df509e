// Rigid bodies, colliders and trigger volumes: the physics extension of the engine and the
// components that put objects into it. Built on Bullet, which stays behind this header.
//
//   GameObject& crate = scene.create("crate");
//   crate.addComponent<wp::BoxCollider>().size = {1, 1, 1};
//   crate.addComponent<wp::RigidBody>().mass = 20;      // falls, collides, writes its pose back
//   bay.addComponent<wp::BoxCollider>().isTrigger = true; // onTriggerEnter/Stay/Exit, no contact
#pragma once

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace wp {

class RigidBody;

namespace physics {
struct Access;
struct BodyState;
struct ColliderState;
struct WorldState;
} // namespace physics

// A world pose: position in metres and rotation.
struct Pose {
    Vec3 position;
    Quat rotation;
};

class Collider;

// Where a ray query met a collider.
struct RayHit {
    Vec3 point;         // world space, metres
    Vec3 normal;        // of the surface hit, unit length, facing the ray's start
    float fraction = 0; // 0 at the ray's start, 1 at its end
    Collider* collider = nullptr;
};

// The physics world of an engine: `engine.extension<wp::PhysicsWorld>()`. It steps once per fixed
// step of the game clock (so never while the time scale is 0). Each step:
//   1. static colliders, triggers and kinematic bodies take their objects' poses; a dynamic body
//      whose object was moved by someone else is moved there;
//   2. forces of this step and gravity act, bodies move and collide;
//   3. dynamic bodies write their poses back to their objects;
//   4. trigger calls: for each pair of overlapping colliders of which at least one is a trigger
//      (and, with setTriggersIgnoreScenery, neither is a static solid),
//      onTriggerEnter on the first step of the overlap, onTriggerStay on each following step,
//      onTriggerExit on the first step without it. Each call goes to the live components of the
//      collider's own object and, when the collider moves with a body on an ancestor, of that
//      body's object; the argument is the other collider.
// A collider that is disabled, or whose object is deactivated or destroyed, ends its overlaps with
// onTriggerExit once that is over: at the end of the callback that did it, in the frame's
// extension pass, or before the object is freed, whichever comes first. Colliders that move with
// the same body never form pairs.
class PhysicsWorld : public Extension {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of dt seconds (usually 1/60 s); the engine calls it.
    void fixedStep(float dt) override;
    void frame(float gameDt, float realDt) override;
    void objectDestroyed(GameObject& object) override;

    // Metres per second squared; (0, -9.81, 0) by default.
    [[nodiscard]] Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // Off by default. On: a trigger and a static solid collider (one that moves with no body) form
    // no pair, so they get no trigger calls and cost no collision test, for a game whose trigger
    // calls look only for other triggers and for bodies (a moving trigger would otherwise be
    // tested against the ground and each wall it passes). Pairs formed before stay until they end.
    void setTriggersIgnoreScenery(bool on);
    [[nodiscard]] bool triggersIgnoreScenery() const;

    // What a ray query can hit: every solid collider, or only scenery (static colliders, those
    // that move with no body).
    enum class RayTargets { solids, scenery };

    // The first solid collider on the segment from `from` to `to`: triggers never count, nor the
    // colliders that move with `ignore` (a vehicle looking past itself). Sees the colliders as
    // they are now, including those created since the last step.
    [[nodiscard]] std::optional<RayHit> raycast(Vec3 from, Vec3 to, const RigidBody* ignore = nullptr,
                                                RayTargets targets = RayTargets::solids);

    // How far the game clock is ahead of the last physics step, as a fraction of a step (0..1).
    // A renderer draws a body at the blend of its previousPose() and currentPose() by this amount.
    [[nodiscard]] float interpolationAlpha() const;

    [[nodiscard]] std::size_t colliderCount() const; // colliders in the world (live ones)
    // The live colliders, in no particular order; valid until a collider is enabled or disabled.
    [[nodiscard]] std::span<Collider* const> colliders() const;
    [[nodiscard]] std::size_t bodyCount() const;        // live rigid bodies
    [[nodiscard]] std::size_t triggerPairCount() const; // trigger overlaps currently reported
    [[nodiscard]] std::uint64_t stepCount() const;      // physics steps run

private:
    friend struct physics::Access;

    Engine& engine_;
    std::unique_ptr<physics::WorldState> state_;
};

// A body moved by the physics world. Its colliders are its object's and its descendants' (those
// that find it first going up the tree). The body's frame is its object's origin (plus
// centerOfMass); its object's scale applies to colliders, not to the body.
class RigidBody : public Component {
    WP_COMPONENT(RigidBody)
public:
    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass = 1;           // kilograms (> 0)
    bool isKinematic = false; // follows its object; forces and gravity do not move it
    bool useGravity = true;
    float drag = 0;            // linear damping, fraction of velocity lost per second (0..1)
    float angularDrag = 0.05f; // angular damping, the same for spin
    Vec3 centerOfMass;         // offset of the centre of mass from the object's origin, local units

    // Metres per second, world space.
    [[nodiscard]] Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    [[nodiscard]] Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    // A force in newtons (world space) at the centre of mass, acting over the next physics step
    // only; forces added before one step add up. Ignored while kinematic.
    void addForce(Vec3 force);

    // At rest and no longer simulated until something touches, pushes or moves it.
    [[nodiscard]] bool isSleeping() const;
    void wakeUp();

    // The object's pose after the step before last and after the last step.
    [[nodiscard]] Pose previousPose() const;
    [[nodiscard]] Pose currentPose() const;
    // Blend of the two: 0 gives previousPose, 1 currentPose.
    [[nodiscard]] Pose interpolatedPose(float alpha) const;
    // Where to show the object between physics steps: the blend by the world's
    // interpolationAlpha(), or the object's own pose when something other than the physics moved
    // it since the last step (a vehicle put on its spawn point while the clock is frozen).
    [[nodiscard]] Pose shownPose() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend struct physics::Access;

    std::unique_ptr<physics::BodyState> state_;
};

// The base of the collider shapes. A collider moves with the first RigidBody on its object or,
// going up, its ancestors; without one it is static and follows its object. A trigger reports
// overlaps and never pushes; a solid collider collides.
class Collider : public Component {
public:
    using Self = Collider;
    static const ClassInfo info;

    ~Collider() override;

    bool isTrigger = false;
    Vec3 center; // offset of the shape from the object's origin, in the object's local units

    // The shape in the object's local units (the object's scale applies on top).
    struct Shape {
        enum class Kind { box, sphere } kind = Kind::box;
        Vec3 size; // box: edge lengths; sphere: the diameter on every axis
    };
    [[nodiscard]] virtual Shape shape() const = 0;

    // The body this collider moves with (the first RigidBody on its object or its ancestors), or
    // null for a static collider.
    [[nodiscard]] RigidBody* attachedRigidBody() const;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider();
    Collider(const Collider& other);

private:
    friend struct physics::Access;

    std::unique_ptr<physics::ColliderState> state_;
};

class BoxCollider : public Collider {
    WP_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1}; // edge lengths, local units

    [[nodiscard]] Shape shape() const override { return {Shape::Kind::box, size}; }
};

class SphereCollider : public Collider {
    WP_COMPONENT(SphereCollider)
public:
    float radius = 0.5f; // local units; the largest axis of the object's scale applies

    [[nodiscard]] Shape shape() const override { return {Shape::Kind::sphere, {2 * radius, 2 * radius, 2 * radius}}; }
};

} // namespace wp

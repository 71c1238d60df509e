// The physics extension: one Bullet world per engine, stepped with the game clock's fixed steps.
#include "platform/physics.h"

#include "platform/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_state.h"

#include <algorithm>

namespace wp {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<physics::WorldState>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) { state_->step(dt); }

void PhysicsWorld::frame(float, float) { state_->triggers.sendPendingExits(); }

void PhysicsWorld::objectDestroyed(GameObject& object) {
    // Live parts left with their disable hooks; a body that was not live may still hold
    // colliders waiting for it.
    for (const auto& c : object.components()) {
        if (auto* body = detail::componentAs<RigidBody>(c.get())) {
            state_->removeBody(*body);
            state_->forgetBody(*body);
        } else if (auto* collider = detail::componentAs<Collider>(c.get())) {
            state_->removeCollider(*collider);
        }
    }
    // The tree's components are all disabled by now; its colliders' exits go out before it is freed.
    state_->triggers.sendPendingExits();
}

void PhysicsWorld::setTriggersIgnoreScenery(bool on) { state_->filter.triggersIgnoreScenery = on; }

bool PhysicsWorld::triggersIgnoreScenery() const { return state_->filter.triggersIgnoreScenery; }

Vec3 PhysicsWorld::gravity() const { return physics::fromBullet(state_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 gravity) {
    state_->world.setGravity(physics::toBullet(gravity));
    // Bullet only tells the bodies that are awake.
    for (RigidBody* b : state_->bodies) {
        physics::BodyState& s = physics::Access::of(*b);
        if (s.inWorld && !s.builtKinematic && s.builtGravity)
            s.rigid->setGravity(physics::toBullet(gravity));
    }
}

namespace {

// Bullet's closest-hit search without triggers and without one body's own colliders; it keeps
// the compound child that was hit, so the hit names its collider.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const RigidBody* ignore, bool sceneryOnly)
        : ClosestRayResultCallback(from, to), ignore_(ignore), sceneryOnly_(sceneryOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        const auto* handle = static_cast<const physics::Handle*>(object->getUserPointer());
        if (handle && ((ignore_ && handle->owner == ignore_) || (sceneryOnly_ && handle->owner)))
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int child = -1;

private:
    const RigidBody* ignore_;
    bool sceneryOnly_;
};

} // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 to, const RigidBody* ignore, RayTargets targets) {
    state_->flush();
    SolidRay ray(physics::toBullet(from), physics::toBullet(to), ignore, targets == RayTargets::scenery);
    state_->world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit())
        return std::nullopt;
    const auto* handle = static_cast<const physics::Handle*>(ray.m_collisionObject->getUserPointer());
    return RayHit{physics::fromBullet(ray.m_hitPointWorld), physics::fromBullet(ray.m_hitNormalWorld.normalized()),
                  static_cast<float>(ray.m_closestHitFraction), handle ? handle->colliderAt(ray.child) : nullptr};
}

float PhysicsWorld::interpolationAlpha() const {
    const Time& t = engine_.time();
    const double ahead = (t.time - t.fixedTime) / t.fixedDeltaTime;
    return static_cast<float>(std::clamp(ahead, 0.0, 1.0));
}

std::size_t PhysicsWorld::colliderCount() const { return state_->colliders.size(); }
std::span<Collider* const> PhysicsWorld::colliders() const { return state_->colliders; }
std::size_t PhysicsWorld::bodyCount() const { return state_->bodies.size(); }
std::size_t PhysicsWorld::triggerPairCount() const { return state_->triggers.pairCount(); }
std::uint64_t PhysicsWorld::stepCount() const { return state_->steps; }

} // namespace wp

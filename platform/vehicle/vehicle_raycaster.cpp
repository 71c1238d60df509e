// The wheels' ground probe: Bullet's closest-hit ray with triggers and the own chassis left out.
#include "platform/vehicle/vehicle_raycaster.h"

#include <btBulletDynamicsCommon.h>

namespace wp::vehicle {
namespace {

struct SolidGround : btCollisionWorld::ClosestRayResultCallback {
    SolidGround(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &chassis || !o->hasContactResponse())
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& chassis;
};

} // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SolidGround ray(from, to, chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit())
        return nullptr;
    // Every solid collider is a rigid body (static ones with no mass); the vehicle pushes on it.
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    if (!body)
        return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

} // namespace wp::vehicle

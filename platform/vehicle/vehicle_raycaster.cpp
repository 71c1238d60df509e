// The wheels' ground probe: a closest-hit ray through Bullet's broadphase with triggers and the own
// chassis left out. Boxes (the ground, walls, ramps) are hit analytically, which is exact and far
// cheaper than Bullet's general convex cast; other shapes go through Bullet's single-object test.
#include "platform/vehicle/vehicle_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace wp::vehicle {
namespace {

// Where a segment from `from` to `to` (world space) enters the box, as a fraction of the segment,
// with the outward normal of the face it enters through. A segment that starts inside or on the
// box does not hit it (as in Bullet's own ray test, which reports no normal there).
bool hitBox(const btBoxShape& box, const btTransform& frame, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btVector3 start = frame.invXform(from);
    const btVector3 along = frame.invXform(to) - start;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(along[i]) < SIMD_EPSILON) {
            if (std::fabs(start[i]) > half[i])
                return false;
            continue;
        }
        btScalar near = (-half[i] - start[i]) / along[i];
        btScalar far = (half[i] - start[i]) / along[i];
        if (near > far)
            std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = i;
        }
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    if (enterAxis < 0 || enter <= 0 || enter > 1)
        return false;
    btVector3 local(0, 0, 0);
    local[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
    fraction = enter;
    normal = frame.getBasis() * local;
    return true;
}

// Visits the objects whose bounds the ray crosses and keeps the closest solid hit.
struct GroundRay : btBroadphaseRayCallback {
    GroundRay(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : from(from), to(to), chassis(chassis) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (fraction == 0)
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &chassis || !object->hasContactResponse())
            return true;
        if (!(proxy->m_collisionFilterGroup & btBroadphaseProxy::AllFilter) ||
            !(proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar f;
            btVector3 n;
            if (hitBox(*static_cast<const btBoxShape*>(shape), object->getWorldTransform(), from, to, f, n) && f < fraction) {
                fraction = f;
                normal = n;
                hit = object;
            }
            return true;
        }
        btCollisionWorld::ClosestRayResultCallback single(from, to);
        single.m_closestHitFraction = fraction;
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from), btTransform(btMatrix3x3::getIdentity(), to),
                                        const_cast<btCollisionObject*>(object), shape, object->getWorldTransform(), single);
        if (single.hasHit() && single.m_closestHitFraction < fraction) {
            fraction = single.m_closestHitFraction;
            normal = single.m_hitNormalWorld;
            hit = object;
        }
        return true;
    }

    btVector3 from;
    btVector3 to;
    const btCollisionObject& chassis;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
    const btCollisionObject* hit = nullptr;
};

} // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    GroundRay ray(from, to, chassis_);
    world_.getBroadphase()->rayTest(from, to, ray);
    if (!ray.hit)
        return nullptr;
    // Every solid collider is a rigid body (static ones with no mass); the vehicle pushes on it.
    const btRigidBody* body = btRigidBody::upcast(ray.hit);
    if (!body)
        return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ray.fraction);
    result.m_hitNormalInWorld = ray.normal.normalized();
    result.m_distFraction = ray.fraction;
    return const_cast<btRigidBody*>(body);
}

} // namespace wp::vehicle

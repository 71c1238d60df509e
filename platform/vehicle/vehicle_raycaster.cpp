// The wheels' ground probe: a closest-hit ray with triggers and the own chassis left out. Static
// colliders come from a list of those near the vehicle, gathered from the broadphase again only
// when the ray leaves the region it covers or a static collider changed; moving bodies are tested
// by their bounds first. Boxes (the ground, walls, ramps, the parts of a body) are hit
// analytically, which is exact and far cheaper than Bullet's general convex cast; other shapes go
// through Bullet's single-object test.
#include "platform/vehicle/vehicle_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace wp::vehicle {
namespace {

// Metres the gathered region reaches beyond the ray that needed it: a vehicle at full speed
// crosses it in several steps.
constexpr btScalar regionMargin = 4;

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

// Whether two axis-aligned boxes meet: a segment whose own bounds miss an object's misses the
// object, so this cheap test comes before crossesBounds.
bool boundsMeet(const btVector3& lowA, const btVector3& highA, const btVector3& lowB, const btVector3& highB) {
    return lowA.x() <= highB.x() && highA.x() >= lowB.x() && lowA.y() <= highB.y() && highA.y() >= lowB.y() &&
           lowA.z() <= highB.z() && highA.z() >= lowB.z();
}

// Whether the segment crosses the axis-aligned bounds (the broadphase's own test).
bool crossesBounds(const btVector3& from, const btVector3& to, const btVector3& low, const btVector3& high) {
    btScalar enter = 0;
    btScalar leave = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar along = to[i] - from[i];
        if (std::fabs(along) < SIMD_EPSILON) {
            if (from[i] < low[i] || from[i] > high[i])
                return false;
            continue;
        }
        btScalar near = (low[i] - from[i]) / along;
        btScalar far = (high[i] - from[i]) / along;
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    return true;
}

bool solidForWheels(const btCollisionObject& object, const btCollisionObject& chassis) {
    if (&object == &chassis || !object.hasContactResponse())
        return false;
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    return proxy && (proxy->m_collisionFilterGroup & btBroadphaseProxy::AllFilter) &&
           (proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter);
}

// The closest solid hit so far.
struct ClosestHit {
    btVector3 from;
    btVector3 to;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
    const btCollisionObject* hit = nullptr;

    void shape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& frame) {
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar f;
            btVector3 n;
            if (hitBox(static_cast<const btBoxShape&>(shape), frame, from, to, f, n) && f < fraction) {
                fraction = f;
                normal = n;
                hit = &object;
            }
            return;
        }
        if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                this->shape(object, *compound.getChildShape(i), frame * compound.getChildTransform(i));
            return;
        }
        btCollisionWorld::ClosestRayResultCallback single(from, to);
        single.m_closestHitFraction = fraction;
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to),
                                        const_cast<btCollisionObject*>(&object), &shape, frame, single);
        if (single.hasHit() && single.m_closestHitFraction < fraction) {
            fraction = single.m_closestHitFraction;
            normal = single.m_hitNormalWorld;
            hit = &object;
        }
    }

    void object(const btCollisionObject& o) { shape(o, *o.getCollisionShape(), o.getWorldTransform()); }
};

struct StaticsInRegion : btBroadphaseAabbCallback {
    StaticsInRegion(const btCollisionObject& chassis, std::vector<const btCollisionObject*>& found)
        : chassis(chassis), found(found) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->isStaticObject() && solidForWheels(*object, chassis))
            found.push_back(object);
        return true;
    }

    const btCollisionObject& chassis;
    std::vector<const btCollisionObject*>& found;
};

} // namespace

void VehicleRaycaster::gatherStatics(const btVector3& from, const btVector3& to) {
    const btVector3 margin(regionMargin, regionMargin, regionMargin);
    regionMin_ = from;
    regionMin_.setMin(to);
    regionMin_ -= margin;
    regionMax_ = from;
    regionMax_.setMax(to);
    regionMax_ += margin;
    statics_.clear();
    StaticsInRegion gather(chassis_, statics_);
    world_.getBroadphase()->aabbTest(regionMin_, regionMax_, gather);
    gatheredAt_ = staticsVersion_ ? *staticsVersion_ : 0;
    ++gathers_;
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    btVector3 low = from;
    low.setMin(to);
    btVector3 high = from;
    high.setMax(to);
    const bool inRegion = gathers_ > 0 && low.x() >= regionMin_.x() && low.y() >= regionMin_.y() &&
                          low.z() >= regionMin_.z() && high.x() <= regionMax_.x() && high.y() <= regionMax_.y() &&
                          high.z() <= regionMax_.z();
    if (!inRegion || (staticsVersion_ && *staticsVersion_ != gatheredAt_))
        gatherStatics(from, to);

    ClosestHit ray{from, to};
    for (const btCollisionObject* object : statics_) {
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (boundsMeet(low, high, proxy->m_aabbMin, proxy->m_aabbMax) &&
            crossesBounds(from, to, proxy->m_aabbMin, proxy->m_aabbMax))
            ray.object(*object);
    }
    const btAlignedObjectArray<btRigidBody*>& moving = world_.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody& body = *moving[i];
        if (!solidForWheels(body, chassis_))
            continue;
        const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
        if (boundsMeet(low, high, proxy->m_aabbMin, proxy->m_aabbMax) &&
            crossesBounds(from, to, proxy->m_aabbMin, proxy->m_aabbMax))
            ray.object(body);
    }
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

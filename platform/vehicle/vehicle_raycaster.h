// The wheels' ground probe: a ray that sees solid colliders only, never triggers (parking bays,
// damage volumes) nor the vehicle's own chassis. Internal to the vehicle kit.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace wp::vehicle {

// Static colliders rarely change, so each probe keeps a list of those near its vehicle and tests
// its rays against that; only the moving bodies (dynamic and kinematic) are looked up each ray.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    // `staticsVersion` changes whenever a static collider is added, moved or removed (null: the
    // world's statics never change once the first ray is cast).
    VehicleRaycaster(btDiscreteDynamicsWorld& world, const btCollisionObject& chassis,
                     const std::uint64_t* staticsVersion = nullptr)
        : world_(world), chassis_(chassis), staticsVersion_(staticsVersion) {}

    // The body hit first between from and to (a btRigidBody), or null.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // Times the list of nearby statics was gathered (for tests).
    [[nodiscard]] std::uint64_t gatherCount() const { return gathers_; }

private:
    void gatherStatics(const btVector3& from, const btVector3& to);

    btDiscreteDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    const std::uint64_t* staticsVersion_;
    std::vector<const btCollisionObject*> statics_; // solid statics whose bounds meet the region
    btVector3 regionMin_{0, 0, 0};
    btVector3 regionMax_{0, 0, 0};
    std::uint64_t gatheredAt_ = 0; // staticsVersion_ when gathered
    std::uint64_t gathers_ = 0;
};

} // namespace wp::vehicle

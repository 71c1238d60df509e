// The wheels' ground probe: a ray that sees solid colliders only, never triggers (parking bays,
// damage volumes) nor the vehicle's own chassis. Internal to the vehicle kit.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace wp::vehicle {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    // The body hit first between from and to (a btRigidBody), or null.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

} // namespace wp::vehicle

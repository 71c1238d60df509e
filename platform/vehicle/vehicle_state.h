// The Bullet vehicle behind a VehicleController. Internal to the vehicle kit.
#pragma once

#include "platform/vehicle.h"
#include "platform/vehicle/vehicle_raycaster.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace wp::vehicle {

// Bullet's ray-cast vehicle, resting while its chassis is kinematic: a carried vehicle is not
// driven, so its wheels (suspension, steering, spin, contact) stay as the last step left them.
class CarriedVehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (!getRigidBody()->isKinematicObject())
            btRaycastVehicle::updateAction(world, step);
    }
};

struct VehicleState {
    btDiscreteDynamicsWorld* world = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<CarriedVehicle> vehicle; // an action of the world while it exists
    std::vector<Ref<VehicleWheel>> wheels;   // Bullet's wheel i
    std::vector<Quat> wheelBases;            // wheel i's rotation in the chassis, unsteered, unspun
    int drivenWheels = 0;
    Vec3 builtCenterOffset; // the body frame the wheels were placed in
    bool reportedNoWheels = false;
};

// The Bullet vehicle of a controller (null while it has none), for the kit and its benchmarks.
struct Access {
    [[nodiscard]] static const btRaycastVehicle* bulletVehicle(const VehicleController& c) {
        return c.state_->vehicle.get();
    }
};

} // namespace wp::vehicle

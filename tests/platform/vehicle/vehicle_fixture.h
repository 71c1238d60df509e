// A driving test bench: flat ground and cars built like the game's (a 1200 kg body with a chassis
// box, four wheel objects, a low centre of mass), on the physics bench's engine.
#pragma once

#include "platform/vehicle.h"
#include "tests/platform/physics/physics_fixture.h"

#include <cmath>
#include <string>

namespace wp::test {

struct Car {
    GameObject* root = nullptr;
    VehicleController* drive = nullptr;
    RigidBody* body = nullptr;
    BoxCollider* chassis = nullptr;
};

class Track : public PhysicsBench {
public:
    // 400 m square ground, top face at y = 0.
    void ground(Scene& s) { box(s, "ground", {0, -0.5f, 0}, {400, 1, 400}); }

    // Wheel centres sit at the root's origin height; the car stands about 0.3 m above the ground.
    Car car(Scene& s, const std::string& name, Vec3 position, float yawDegrees = 0) {
        Car c;
        c.root = &s.create(name);
        c.root->setLocalPosition(position);
        c.root->setLocalRotation(Quat::euler({0, yawDegrees, 0}));
        c.body = &c.root->addComponent<RigidBody>();
        c.body->mass = 1200;
        c.body->centerOfMass = {0, -0.3f, 0};
        c.chassis = &box(s, "chassis", {0, 0.5f, 0}, {1.8f, 0.8f, 4.0f}, false, c.root);
        for (int i = 0; i < 4; ++i) {
            const bool front = i < 2;
            GameObject& w = s.create(std::string(front ? "front" : "rear") + (i % 2 ? "Right" : "Left"), c.root);
            w.setLocalPosition({i % 2 ? 0.8f : -0.8f, 0, front ? 1.3f : -1.3f});
            VehicleWheel& wheel = w.addComponent<VehicleWheel>();
            wheel.steered = front;
            wheel.driven = !front;
            wheel.handbraked = !front;
        }
        c.drive = &c.root->addComponent<VehicleController>();
        return c;
    }

    // Heading of an object about +y in degrees, -180..180 (0 along +z, 90 along +x).
    static float heading(const GameObject& o) {
        const Vec3 f = o.forward();
        return std::atan2(f.x, f.z) * radToDeg;
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60))); }
};

class DrivingTest : public ::testing::Test, public Track {
public:
    void SetUp() override { VehicleController::inputMode = InputMode::touchScreen; }
};

} // namespace wp::test

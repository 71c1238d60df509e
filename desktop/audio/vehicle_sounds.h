// What the player's vehicle sounds like this frame, from how it moves: engine revs through a
// five-speed gearbox and the load on it, tyre squeal while it slides, locks its wheels or spins
// them, and crashes from sudden changes of velocity. Display-free; the sound player feeds it.
#pragma once

#include "platform/math.h"

namespace wp {

// One frame of the vehicle, as the game left it.
struct VehicleMotion {
    Vec3 velocity;        // metres per second, world
    Vec3 forward;         // unit, world
    Vec3 right;           // unit, world
    float topSpeed = 140; // km/h
    float throttle = 0;   // -1..1, the player's input
    float brake = 0;      // 0..1
    float handbrake = 0;
    int wheelsOnGround = 4;
    bool engineRunning = true;
};

struct VehicleNoise {
    float rpm = 0;    // engine revolutions per minute (0: engine off)
    float load = 0;   // 0..1, how hard the engine works
    float squeal = 0; // 0..1
    float crash = 0;  // 0 none, else how hard a crash began this frame (0..1)
};

class VehicleSounds {
public:
    static constexpr float idleRpm = 900;
    static constexpr float redlineRpm = 6500;
    static constexpr float crashDeltaV = 2.5f; // m/s within one frame that a crash starts at

    // `dt` seconds since the last frame (0 while the game clock stands still).
    VehicleNoise update(const VehicleMotion& motion, float dt);
    // A different vehicle, or none: the next update starts afresh.
    void forget() { known_ = false; }

private:
    Vec3 lastVelocity_;
    bool known_ = false;
    float rpm_ = idleRpm;
    float crashCooldown_ = 0;
};

} // namespace wp

// From the four handling percentages and the input mode to the physical tuning of a vehicle, and
// the suspension every vehicle shares. Internal to the vehicle kit.
#pragma once

#include "platform/vehicle.h"

namespace wp::vehicle {

struct Handling {
    float driveAcceleration = 0; // m/s^2 the engine gives the whole vehicle
    float brakeDeceleration = 0; // m/s^2 the brakes give it (as far as the tyres hold)
    float maxSteer = 0;          // radians of steering lock at standstill
    float steerTime = 0;         // seconds from straight to full lock
    float frictionSlip = 0;      // tyre friction coefficient
};

// player: steering eased for the kit's input mode; otherwise for a driver that sets it directly.
[[nodiscard]] Handling handlingFor(const VehicleController& vehicle, bool player);

// The steering lock left at a speed: less the faster it goes, so that it stays on its wheels.
[[nodiscard]] float steerLockAt(const Handling& handling, float speedKmh, float topSpeedKmh);

// Suspension per wheel, in Bullet's units per kilogram of the vehicle: about 6 cm of sag at rest,
// damped just below critical so that it settles without bouncing.
inline constexpr float suspensionStiffness = 40;
inline constexpr float dampingCompression = 3.8f;
inline constexpr float dampingRelaxation = 5.0f;
inline constexpr float rollInfluence = 0.1f;     // how much side forces roll the body (1: fully)
inline constexpr float coastDeceleration = 0.6f; // m/s^2 of rolling resistance off the throttle
inline constexpr float holdBelowKmh = 1.5f;      // standing still: the brakes hold it
inline constexpr float handbrakeGrip = 0.45f;    // friction left on handbraked wheels at full pull

} // namespace wp::vehicle

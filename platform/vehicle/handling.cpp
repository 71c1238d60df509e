// Handling percentages to physical tuning: linear ranges, clamped to 0..100.
#include "platform/vehicle/handling.h"

#include <algorithm>
#include <cmath>

namespace wp::vehicle {
namespace {

float fraction(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Seconds from straight to full lock: buttons ease in slowly, a wheel or tilt follows closely.
float steerTimeFor(InputMode mode, bool player) {
    if (!player)
        return 0.15f;
    switch (mode) {
    case InputMode::touchScreen: return 0.35f;
    case InputMode::joystick: return 0.2f;
    case InputMode::steeringWheel:
    case InputMode::gyroscope: return 0.08f;
    }
    return 0.35f;
}

} // namespace

Handling handlingFor(const VehicleController& v, bool player) {
    Handling h;
    h.driveAcceleration = lerp(3, 10, fraction(v.acceleration));
    h.brakeDeceleration = lerp(6, 16, fraction(v.brake));
    h.maxSteer = lerp(25, 40, fraction(v.handling)) * degToRad;
    h.steerTime = steerTimeFor(VehicleController::inputMode, player) * lerp(1.3f, 0.7f, fraction(v.handling));
    h.frictionSlip = lerp(0.9f, 2.5f, fraction(v.grip));
    return h;
}

float steerLockAt(const Handling& h, float speedKmh, float topSpeedKmh) {
    const float share = topSpeedKmh > 0 ? std::min(std::abs(speedKmh) / topSpeedKmh, 1.0f) : 0.0f;
    return h.maxSteer * (1 - 0.55f * share);
}

} // namespace wp::vehicle

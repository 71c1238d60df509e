// Revs, load, squeal and crashes from the vehicle's motion.
#include "desktop/audio/vehicle_sounds.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

constexpr int gears = 5;
constexpr float shiftRpm = 2200;   // revs just after an upshift
constexpr float revFollow = 7;     // 1/s: how fast the revs reach their target
constexpr float slideFrom = 2.0f;  // m/s across the vehicle where the tyres start to squeal
constexpr float slideFull = 7.0f;  // m/s across for a full squeal
constexpr float crashFull = 12.0f; // m/s of sudden change for the loudest crash
constexpr float crashGap = 0.25f;  // seconds: one crash, not a rattle of them

} // namespace

VehicleNoise VehicleSounds::update(const VehicleMotion& m, float dt) {
    VehicleNoise out;
    const float speed = dot(m.velocity, m.forward); // m/s, forward > 0
    const float kmh = std::abs(speed) * 3.6f;
    const float top = std::max(m.topSpeed, 20.0f);

    // Revs: through the gears by speed; standing still the throttle revs it freely.
    const float ratio = std::min(kmh / (top / gears), static_cast<float>(gears));
    const int gear = std::min(static_cast<int>(ratio), gears - 1);
    const float within = ratio - static_cast<float>(gear);
    const float low = gear == 0 ? idleRpm : shiftRpm;
    float target = low + within * (redlineRpm - low);
    const float pedal = std::abs(m.throttle);
    if (m.wheelsOnGround == 0)
        target = idleRpm + pedal * (redlineRpm - idleRpm); // in the air the wheels spin free
    target = std::max(target, idleRpm + pedal * 1600 * (1 - std::min(kmh / 20, 1.0f)));
    rpm_ += (target - rpm_) * std::min(1.0f, revFollow * std::max(dt, 1.0f / 120));
    out.rpm = m.engineRunning ? rpm_ : 0;
    out.load = m.engineRunning ? std::clamp(pedal * (m.brake > 0 ? 0.3f : 1.0f), 0.0f, 1.0f) : 0;

    // Squeal: sliding sideways, or braking or handbraking hard at speed.
    if (m.wheelsOnGround >= 2) {
        const float across = std::abs(dot(m.velocity, m.right));
        out.squeal = std::clamp((across - slideFrom) / (slideFull - slideFrom), 0.0f, 1.0f);
        if (kmh > 15)
            out.squeal = std::max(out.squeal, std::max(m.handbrake * 0.7f, m.brake * 0.45f) * std::min(kmh / 50, 1.0f));
        if (kmh < 12 && pedal > 0.9f && m.engineRunning && m.wheelsOnGround >= 2 && dt > 0)
            out.squeal = std::max(out.squeal, 0.25f * (1 - kmh / 12)); // a wheelspin start
    }

    // Crash: a change of velocity in one frame that neither engine nor brakes could make.
    crashCooldown_ = std::max(0.0f, crashCooldown_ - dt);
    if (known_ && dt > 0) {
        const float jolt = length(m.velocity - lastVelocity_);
        if (jolt >= crashDeltaV && crashCooldown_ == 0) {
            out.crash = std::clamp(jolt / crashFull, 0.15f, 1.0f);
            crashCooldown_ = crashGap;
        }
    }
    lastVelocity_ = m.velocity;
    known_ = true;
    return out;
}

} // namespace wp

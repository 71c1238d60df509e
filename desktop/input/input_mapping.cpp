// Maps held controls onto the engine's driving input, and estimates the forward speed that
// decides between braking and reversing.
#include "desktop/input/input_mapping.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

constexpr float deadZone = 0.15f;

float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

} // namespace

DriveControls strongest(const DriveControls& a, const DriveControls& b) {
    return {stronger(a.forward, b.forward), stronger(a.reverse, b.reverse), stronger(a.steer, b.steer),
            stronger(a.handbrake, b.handbrake)};
}

void applyDriving(Input& input, const DriveControls& c, float forwardSpeed) {
    const bool braking = c.reverse > 0 && forwardSpeed > brakeAboveSpeed;
    input.throttle = std::clamp(braking ? c.forward : c.forward - c.reverse, -1.0f, 1.0f);
    input.brake = braking ? std::clamp(c.reverse, 0.0f, 1.0f) : 0.0f;
    input.steering = std::clamp(c.steer, -1.0f, 1.0f);
    input.handbrake = std::clamp(c.handbrake, 0.0f, 1.0f);
}

float ForwardSpeed::update(Vec3 position, Vec3 forward, float dt) {
    if (known_ && dt > 0)
        speed_ = dot(position - last_, normalized(forward)) / dt;
    else if (!known_)
        speed_ = 0;
    last_ = position;
    known_ = true;
    return speed_;
}

float stickAxis(int raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < deadZone)
        return 0;
    // Rescale so the axis still reaches 1 at full tilt.
    return std::copysign((std::abs(v) - deadZone) / (1 - deadZone), v);
}

} // namespace wp

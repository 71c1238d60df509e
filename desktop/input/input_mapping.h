// From what the player holds (keys, gamepad) to the engine's driving axes. Display-free; the
// desktop loop feeds it from SDL and tests feed it directly.
#pragma once

#include "platform/input.h"
#include "platform/math.h"

namespace wp {

// What is held this frame, each 0..1 (steer -1 left .. 1 right).
struct DriveControls {
    float forward = 0;
    float reverse = 0;
    float steer = 0;
    float handbrake = 0;
};

// A step of the UI focus asked for by a key or the d-pad.
enum class FocusMove { next, previous, left, right, up, down };

// The stronger of two devices' controls, axis by axis.
[[nodiscard]] DriveControls strongest(const DriveControls& a, const DriveControls& b);

// Below this forward speed (metres per second) reverse reverses instead of braking.
inline constexpr float brakeAboveSpeed = 0.5f;

// Sets throttle, steering, brake and handbrake. Reverse brakes while the car still rolls forward
// faster than brakeAboveSpeed (m/s; forwardSpeed is the estimate of that), otherwise it drives
// backwards.
void applyDriving(Input& input, const DriveControls& controls, float forwardSpeed);

// How fast a followed point (the camera chasing the car) moves along its forward axis, from its
// positions in successive frames, in metres per second.
class ForwardSpeed {
public:
    float update(Vec3 position, Vec3 forward, float dt);
    void forget() { known_ = false; } // the point is gone (no camera)

private:
    Vec3 last_;
    bool known_ = false;
    float speed_ = 0;
};

// A gamepad stick or trigger reading -32768..32767 as -1..1, with a dead zone around rest.
[[nodiscard]] float stickAxis(int raw);

} // namespace wp

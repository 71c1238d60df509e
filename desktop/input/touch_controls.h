// The kit's on-screen driving controls for each input mode, worked with the mouse or fingers:
// touch-screen buttons (steering arrows and pedals), a steering wheel, a joystick, or pedals with
// tilt steering (the gamepad's stick, else the mouse across the window). Every mode has a
// handbrake button. Display-free: the HUD renderer draws what this lays out.
#pragma once

#include "desktop/input/input_devices.h"
#include "desktop/input/input_mapping.h"
#include "platform/math.h"
#include "platform/vehicle.h"

#include <optional>
#include <vector>

namespace wp {

// One control on screen, in window coordinates (y down).
struct TouchControl {
    enum class Kind { steerLeft, steerRight, gas, brake, handbrake, wheel, joystick } kind;
    Vec2 center;
    Vec2 size; // a box; a round control's diameter in x
    bool round = false;
    bool held = false;
    float value = 0; // the wheel's turn (-1..1) or, with knob, the joystick's deflection
    Vec2 knob;       // joystick: the knob's offset from the centre, window units
};

class TouchControls {
public:
    // Lays the controls of `mode` out on a window of `size` (scaled like the 1280 x 720 canvas).
    void layout(InputMode mode, Vec2 size);

    // A pointer press or release. True when a press landed on a control: the pointer then
    // belongs to it until it goes up, and the UI's buttons do not see it.
    bool handle(const PointerEvent& event);
    // What is held this frame, from the pointers held now. `tilt` (-1..1) steers in tilt mode.
    [[nodiscard]] DriveControls read(const std::vector<Pointer>& held, float tilt);

    [[nodiscard]] const std::vector<TouchControl>& controls() const { return controls_; }
    [[nodiscard]] InputMode mode() const { return mode_; }
    [[nodiscard]] float tilt() const { return tilt_; } // tilt mode: the steering shown

    // A wheel turned this far (radians either way) steers fully.
    static constexpr float wheelLock = 2.3f;

private:
    [[nodiscard]] const TouchControl* at(Vec2 point) const;

    struct Grab {
        std::int64_t pointer;
        TouchControl::Kind control;
        float startAngle = 0; // wheel: the pointer's angle and the wheel's turn when it took hold
        float startTurn = 0;
    };
    InputMode mode_ = InputMode::touchScreen;
    Vec2 size_;
    float scale_ = 1;
    std::vector<TouchControl> controls_;
    std::vector<Grab> grabs_;
    float wheelTurn_ = 0; // radians
    float tilt_ = 0;
};

// Tilt from the devices: the gamepad's stick when it is off rest, else the mouse's place across
// the window (middle level, edges full), else level.
[[nodiscard]] float tiltFrom(float padStick, bool mouseInside, Vec2 mouse, Vec2 windowSize);

} // namespace wp

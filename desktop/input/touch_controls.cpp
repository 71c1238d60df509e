// Lays out the on-screen controls of each input mode and reads the pointers that hold them.
#include "desktop/input/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wp {
namespace {

// Places the driving controls for an input mode, ties pointers to them and turns the held ones
// into driving axes. layout() must come first, since handle() hit-tests a press against the
// controls it placed and records a grab. read() then matches the grabs with the pointers still
// held, fills in the axes and updates each control's held, knob and value for drawing. The wheel's
// turn carries over between reads for as long as a pointer holds it.
constexpr float joystickDeadZone = 0.15f;
constexpr float tiltDeadZone = 0.08f;
constexpr Vec2 referenceScreen{1280, 720};

// Brings an angle difference to the short way round. Crossing from 3.1 to -3.1 gives -6.2, which
// becomes about 0.08 instead of nearly a full turn back.
float wrapAngle(float a) {
    constexpr float pi = std::numbers::pi_v<float>;
    while (a > pi)
        a -= 2 * pi;
    while (a < -pi)
        a += 2 * pi;
    return a;
}

// Rescales what lies past the zone so output starts at 0 and still reaches 1: with zone 0.15,
// 0.575 gives 0.425 / 0.85 = 0.5. The zone must be below 1.
float beyondDeadZone(float v, float zone) {
    return std::abs(v) < zone ? 0 : std::copysign((std::abs(v) - zone) / (1 - zone), v);
}

} // namespace

void TouchControls::layout(InputMode mode, Vec2 size) {
    // An unchanged layout returns early, which keeps the grabs and the wheel's turn. Past this
    // point both are reset, so a pointer still down has to press again.
    if (mode == mode_ && size.x == size_.x && size.y == size_.y && !controls_.empty())
        return;
    mode_ = mode;
    size_ = size;
    // The smaller ratio keeps the shapes undistorted: a 1920 x 720 window gives min(1.5, 1) = 1.
    scale_ = std::min(size.x / referenceScreen.x, size.y / referenceScreen.y);
    controls_.clear();
    grabs_.clear();
    wheelTurn_ = 0;
    using K = TouchControl::Kind;
    // Places are canvas units in from the bottom left or bottom right corner.
    auto left = [&](K kind, Vec2 at, Vec2 box, bool round = false) {
        // Window y runs down, so heights are taken from the bottom edge: {100, 120} in a 1280 x
        // 720 window lands at (100, 600).
        controls_.push_back({kind, {at.x * scale_, size.y - at.y * scale_}, {box.x * scale_, box.y * scale_}, round});
    };
    auto right = [&](K kind, Vec2 at, Vec2 box, bool round = false) {
        controls_.push_back(
            {kind, {size.x - at.x * scale_, size.y - at.y * scale_}, {box.x * scale_, box.y * scale_}, round});
    };
    auto pedals = [&] {
        right(K::gas, {100, 150}, {130, 220});
        right(K::brake, {250, 120}, {130, 160});
        right(K::handbrake, {250, 262}, {104, 104}, true);
    };
    switch (mode) {
    case InputMode::touchScreen:
        left(K::steerLeft, {100, 120}, {150, 150});
        left(K::steerRight, {270, 120}, {150, 150});
        pedals();
        break;
    case InputMode::steeringWheel:
        left(K::wheel, {200, 200}, {320, 320}, true);
        pedals();
        break;
    case InputMode::joystick:
        left(K::joystick, {200, 190}, {280, 280}, true);
        right(K::handbrake, {110, 110}, {130, 130}, true);
        break;
    case InputMode::gyroscope: pedals(); break;
    }
}

const TouchControl* TouchControls::at(Vec2 p) const {
    // The first match in layout order wins. The returned pointer goes into controls_, so it holds
    // only until the next layout().
    for (const TouchControl& c : controls_) {
        const Vec2 d{p.x - c.center.x, p.y - c.center.y};
        const bool inside = c.round ? d.x * d.x + d.y * d.y <= c.size.x * c.size.x / 4
                                    : std::abs(d.x) <= c.size.x / 2 && std::abs(d.y) <= c.size.y / 2;
        if (inside)
            return &c;
    }
    return nullptr;
}

bool TouchControls::handle(const PointerEvent& e) {
    // A release returns false even when it ends a grab; true is kept for presses that land on a
    // control.
    if (e.kind == PointerEvent::Kind::up) {
        std::erase_if(grabs_, [&](const Grab& g) { return g.pointer == e.id; });
        return false;
    }
    const TouchControl* control = at(e.at);
    if (!control)
        return false;
    Grab grab{e.id, control->kind};
    grab.startAngle = std::atan2(e.at.y - control->center.y, e.at.x - control->center.x);
    grab.startTurn = wheelTurn_;
    // One pointer holds at most one control, though several pointers may hold the same one.
    std::erase_if(grabs_, [&](const Grab& g) { return g.pointer == e.id; });
    grabs_.push_back(grab);
    return true;
}

DriveControls TouchControls::read(const std::vector<Pointer>& held, float tilt) {
    using K = TouchControl::Kind;
    DriveControls out;
    bool wheelHeld = false;
    // Clears last frame's state, so a control nobody holds shows at rest.
    for (TouchControl& c : controls_) {
        c.held = false;
        c.knob = {};
        c.value = 0;
    }
    for (Grab& g : grabs_) {
        // The grab decides, not where the pointer is now, so a finger that slides off a pedal
        // keeps it down.
        const auto pointer =
            std::find_if(held.begin(), held.end(), [&](const Pointer& p) { return p.id == g.pointer; });
        const auto control = std::find_if(controls_.begin(), controls_.end(),
                                          [&](const TouchControl& c) { return c.kind == g.control; });
        if (pointer == held.end() || control == controls_.end())
            continue;
        control->held = true;
        const Vec2 d{pointer->position.x - control->center.x, pointer->position.y - control->center.y};
        switch (g.control) {
        // Grabs are in press order, so with both arrows held the one pressed last steers.
        case K::steerLeft: out.steer = -1; break;
        case K::steerRight: out.steer = 1; break;
        case K::gas: out.forward = 1; break;
        case K::brake: out.reverse = 1; break;
        case K::handbrake: out.handbrake = 1; break;
        case K::wheel: {
            // The turn follows the pointer round the hub from where it took hold.
            const float angle = std::atan2(d.y, d.x);
            // Only the step since the last read is added, and turn past the lock is discarded. At
            // 2.2 a step of 0.3 stops at 2.3, and a step of 0.3 back gives 2.0 at once.
            wheelTurn_ = std::clamp(wheelTurn_ + wrapAngle(angle - g.startAngle), -wheelLock, wheelLock);
            g.startAngle = angle;
            wheelHeld = true;
            break;
        }
        case K::joystick: {
            const float radius = control->size.x / 2;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Pulls the knob back to the rim: with radius 140, a pointer 280 to the right gives
            // reach 0.5 and full steering. A pointer at the centre skips the division by zero
            // length.
            const float reach = length > radius ? radius / length : 1.0f;
            control->knob = {d.x * reach, d.y * reach};
            const float x = beyondDeadZone(control->knob.x / radius, joystickDeadZone);
            const float y = beyondDeadZone(-control->knob.y / radius, joystickDeadZone); // up drives
            out.steer = x;
            out.forward = std::max(y, 0.0f);
            out.reverse = std::max(-y, 0.0f);
            break;
        }
        }
    }
    if (!wheelHeld)
        wheelTurn_ = 0; // the wheel springs back when let go
    // Runs even when the wheel is free, so its value and the steering go back to 0 together.
    for (TouchControl& c : controls_)
        if (c.kind == K::wheel) {
            c.value = wheelTurn_ / wheelLock;
            out.steer = c.value;
        }
    tilt_ = mode_ == InputMode::gyroscope ? std::clamp(tilt, -1.0f, 1.0f) : 0.0f;
    if (mode_ == InputMode::gyroscope)
        out.steer = tilt_;
    return out;
}

float tiltFrom(float padStick, bool mouseInside, Vec2 mouse, Vec2 windowSize) {
    // Comparing with exactly 0 works because the stick's dead zone already yields 0 at rest.
    if (padStick != 0)
        return padStick;
    if (!mouseInside || windowSize.x <= 0)
        return 0;
    // At x 960 of 1280 the place is 0.5, which gives 0.42 / 0.92, about 0.46.
    return beyondDeadZone(std::clamp(mouse.x / windowSize.x * 2 - 1, -1.0f, 1.0f), tiltDeadZone);
}

} // namespace wp

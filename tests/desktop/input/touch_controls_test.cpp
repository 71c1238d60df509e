// The on-screen controls of each input mode: presses on them are theirs, held pointers give the
// driving controls, the wheel turns with the pointer round its hub and springs back, the
// joystick's knob steers and drives, tilt steers in tilt mode only.
#include "desktop/input/touch_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace wp {
namespace {

constexpr Vec2 screen{1280, 720};
using K = TouchControl::Kind;

Vec2 centerOf(const TouchControls& t, K kind) {
    for (const TouchControl& c : t.controls())
        if (c.kind == kind)
            return c.center;
    ADD_FAILURE() << "no such control";
    return {};
}

TEST(TouchControls, EachModeHasItsControlsAndAHandbrake) {
    const struct Case {
        InputMode mode;
        std::vector<K> kinds;
    } cases[] = {
        {InputMode::touchScreen, {K::steerLeft, K::steerRight, K::gas, K::brake, K::handbrake}},
        {InputMode::steeringWheel, {K::wheel, K::gas, K::brake, K::handbrake}},
        {InputMode::joystick, {K::joystick, K::handbrake}},
        {InputMode::gyroscope, {K::gas, K::brake, K::handbrake}},
    };
    for (const Case& c : cases) {
        TouchControls t;
        t.layout(c.mode, screen);
        std::vector<K> kinds;
        for (const TouchControl& control : t.controls()) {
            kinds.push_back(control.kind);
            EXPECT_GE(control.center.x - control.size.x / 2, 0);
            EXPECT_LE(control.center.x + control.size.x / 2, screen.x);
            EXPECT_LE(control.center.y + control.size.y / 2, screen.y);
            EXPECT_GE(control.center.y - control.size.y / 2, screen.y / 2) << "in the lower half, clear of the HUD";
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST(TouchControls, HeldButtonsDriveAndOnlyPressesOnThemAreTaken) {
    TouchControls t;
    t.layout(InputMode::touchScreen, screen);
    const Vec2 right = centerOf(t, K::steerRight), gas = centerOf(t, K::gas);
    EXPECT_FALSE(t.handle({PointerEvent::Kind::down, 7, {640, 300}})) << "the middle of the screen is not a control";
    EXPECT_TRUE(t.handle({PointerEvent::Kind::down, 1, right}));
    EXPECT_TRUE(t.handle({PointerEvent::Kind::down, 2, gas}));
    // A finger that slides off its button still holds it.
    DriveControls held = t.read({{1, {right.x + 300, right.y}}, {2, gas}}, 0);
    EXPECT_EQ(held.steer, 1);
    EXPECT_EQ(held.forward, 1);
    EXPECT_EQ(held.reverse, 0);

    t.handle({PointerEvent::Kind::up, 2, gas});
    held = t.read({{1, right}}, 0.9f);
    EXPECT_EQ(held.forward, 0);
    EXPECT_EQ(held.steer, 1) << "tilt steers only in tilt mode";
}

TEST(TouchControls, TheWheelTurnsWithThePointerAndSpringsBack) {
    TouchControls t;
    t.layout(InputMode::steeringWheel, screen);
    const Vec2 hub = centerOf(t, K::wheel);
    const float r = 100;
    ASSERT_TRUE(t.handle({PointerEvent::Kind::down, 1, {hub.x, hub.y - r}})); // the top of the rim
    EXPECT_FLOAT_EQ(t.read({{1, {hub.x, hub.y - r}}}, 0).steer, 0);
    // A quarter turn clockwise (y down): to the right of the hub.
    EXPECT_NEAR(t.read({{1, {hub.x + r, hub.y}}}, 0).steer, std::numbers::pi_v<float> / 2 / TouchControls::wheelLock,
                1e-4f);
    // On round past the lock it stays at full lock.
    EXPECT_FLOAT_EQ(t.read({{1, {hub.x, hub.y + r}}}, 0).steer, 1);
    EXPECT_FLOAT_EQ(t.read({{1, {hub.x - r, hub.y}}}, 0).steer, 1);
    t.handle({PointerEvent::Kind::up, 1, {hub.x - r, hub.y}});
    EXPECT_FLOAT_EQ(t.read({}, 0).steer, 0);
}

TEST(TouchControls, TheJoystickSteersAndDrivesWithinItsReach) {
    TouchControls t;
    t.layout(InputMode::joystick, screen);
    const Vec2 c = centerOf(t, K::joystick);
    ASSERT_TRUE(t.handle({PointerEvent::Kind::down, 1, c}));
    EXPECT_EQ(t.read({{1, c}}, 0).forward, 0);
    const DriveControls up = t.read({{1, {c.x, c.y - 1000}}}, 0); // far beyond the base
    EXPECT_FLOAT_EQ(up.forward, 1);
    EXPECT_EQ(up.steer, 0);
    const DriveControls backLeft = t.read({{1, {c.x - 1000, c.y + 1000}}}, 0);
    EXPECT_LT(backLeft.steer, -0.6f);
    EXPECT_GT(backLeft.reverse, 0.6f);
    EXPECT_EQ(backLeft.forward, 0);
}

TEST(TouchControls, TiltComesFromThePadElseTheMouseAcrossTheWindow) {
    TouchControls t;
    t.layout(InputMode::gyroscope, screen);
    EXPECT_FLOAT_EQ(t.read({}, -0.5f).steer, -0.5f);
    EXPECT_FLOAT_EQ(tiltFrom(0.4f, true, {0, 0}, screen), 0.4f) << "the pad's stick wins";
    EXPECT_FLOAT_EQ(tiltFrom(0, true, {1280, 300}, screen), 1);
    EXPECT_FLOAT_EQ(tiltFrom(0, true, {650, 300}, screen), 0) << "near the middle is level";
    EXPECT_FLOAT_EQ(tiltFrom(0, false, {0, 300}, screen), 0) << "a mouse outside the window does not tilt";
}

} // namespace
} // namespace wp

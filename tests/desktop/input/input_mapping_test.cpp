// Held controls to driving axes: reverse brakes while rolling forward, devices combine, sticks
// have a dead zone, and the forward speed estimate.
#include "desktop/input/input_mapping.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(InputMapping, ReverseBrakesWhileRollingForwardAndReversesOtherwise) {
    struct Case {
        const char* name;
        DriveControls held;
        float forwardSpeed;
        // Expected outputs in the order throttle, brake, steering, handbrake. Throttle is signed:
        // reverse held at speed 8 gives brake 1 and throttle 0, while at 0 or -3 it gives throttle
        // -1 and no brake.
        float throttle, brake, steering, handbrake;
    } cases[] = {
        {"nothing held", {}, 0, 0, 0, 0, 0},
        {"accelerate and steer left", {.forward = 1, .steer = -1}, 5, 1, 0, -1, 0},
        {"reverse while rolling forward brakes", {.reverse = 1}, 8, 0, 1, 0, 0},
        {"reverse at rest drives backwards", {.reverse = 1}, 0, -1, 0, 0, 0},
        {"reverse while already going backwards", {.reverse = 1}, -3, -1, 0, 0, 0},
        {"both pedals at rest cancel out", {.forward = 1, .reverse = 1}, 0, 0, 0, 0, 0},
        {"handbrake", {.forward = 1, .handbrake = 1}, 2, 1, 0, 0, 1},
        {"steering is clamped", {.steer = 2}, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        // The rows that expect brake 0 fail unless applyDriving overwrites this value instead of
        // adding to it or only raising it.
        input.brake = 0.5f; // left over from an earlier frame
        applyDriving(input, c.held, c.forwardSpeed);
        EXPECT_FLOAT_EQ(input.throttle, c.throttle);
        EXPECT_FLOAT_EQ(input.brake, c.brake);
        EXPECT_FLOAT_EQ(input.steering, c.steering);
        EXPECT_FLOAT_EQ(input.handbrake, c.handbrake);
    }
}

TEST(InputMapping, TheStrongerDeviceWinsAxisByAxis) {
    const DriveControls keys{.forward = 1, .steer = 0};
    const DriveControls pad{.forward = 0.3f, .reverse = 0.2f, .steer = -0.6f};
    const DriveControls both = strongest(keys, pad);
    EXPECT_FLOAT_EQ(both.forward, 1);
    EXPECT_FLOAT_EQ(both.reverse, 0.2f);
    // The comparison is by magnitude with the sign kept: a plain maximum of 0 and -0.6 would give
    // 0 and lose the left turn.
    EXPECT_FLOAT_EQ(both.steer, -0.6f);
}

TEST(InputMapping, SticksIgnoreSmallDriftAndStillReachFullTilt) {
    EXPECT_FLOAT_EQ(stickAxis(0), 0);
    EXPECT_FLOAT_EQ(stickAxis(3000), 0); // resting drift
    EXPECT_FLOAT_EQ(stickAxis(32767), 1);
    // The negative end reaches one step further than the positive one, so dividing by 32767 alone
    // would give about -1.00003, outside this check's tolerance.
    EXPECT_FLOAT_EQ(stickAxis(-32768), -1);
    EXPECT_GT(stickAxis(16000), 0.3f);
    EXPECT_LT(stickAxis(16000), 0.5f);
}

TEST(InputMapping, ForwardSpeedComesFromSuccessivePositions) {
    ForwardSpeed speed;
    EXPECT_FLOAT_EQ(speed.update({0, 0, 0}, {0, 0, 1}, 0.1f), 0); // first sight: no speed yet
    // One metre in 0.1 s is 10 m/s. The forward vector here has length 2, so using it without
    // normalizing would give 20.
    EXPECT_NEAR(speed.update({0, 0, 1}, {0, 0, 2}, 0.1f), 10, 1e-4f);
    EXPECT_NEAR(speed.update({1, 0, 1}, {0, 0, 1}, 0.1f), 0, 1e-4f); // sideways
    EXPECT_NEAR(speed.update({1, 0, 0.5f}, {0, 0, 1}, 0.1f), -5, 1e-4f);
    speed.forget();
    // Without forget(), the move from z 0.5 to 100 in 0.1 s would read as 995 m/s.
    EXPECT_FLOAT_EQ(speed.update({100, 0, 100}, {0, 0, 1}, 0.1f), 0); // no jump after a gap
}

} // namespace
} // namespace wp

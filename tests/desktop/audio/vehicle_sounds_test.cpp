// The vehicle's sound from its motion: revs climb through the gears and fall back at each shift,
// the throttle loads the engine, sliding and locked wheels squeal, and a sudden stop crashes
// once, louder the harder it is.
#include "desktop/audio/vehicle_sounds.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

VehicleMotion moving(float forwardMs, float acrossMs = 0, float throttle = 0) {
    return {.velocity = {acrossMs, 0, forwardMs},
            .forward = {0, 0, 1},
            .right = {1, 0, 0},
            .topSpeed = 150,
            .throttle = throttle};
}

// Revs after long enough at one motion for them to settle.
float settledRpm(VehicleSounds& s, const VehicleMotion& m) {
    float rpm = 0;
    for (int i = 0; i < 120; ++i)
        rpm = s.update(m, 1.0f / 60).rpm;
    return rpm;
}

TEST(VehicleSounds, RevsClimbThroughTheGearsAndDropAtEachShift) {
    VehicleSounds s;
    EXPECT_NEAR(settledRpm(s, moving(0)), VehicleSounds::idleRpm, 1);
    EXPECT_GT(settledRpm(s, moving(0, 0, 1)), VehicleSounds::idleRpm + 1000) << "the throttle revs it standing";
    // 150 km/h over five gears: a gear every 30 km/h (8.33 m/s).
    const float endOfFirst = settledRpm(s, moving(8.2f, 0, 1));
    const float startOfSecond = settledRpm(s, moving(8.5f, 0, 1));
    EXPECT_GT(endOfFirst, 6000);
    EXPECT_LT(startOfSecond, 3000);
    EXPECT_GT(settledRpm(s, moving(41, 0, 1)), 6000) << "top gear near top speed";
    EXPECT_LE(settledRpm(s, moving(80, 0, 1)), VehicleSounds::redlineRpm + 1) << "never past the redline";

    VehicleMotion off = moving(10);
    off.engineRunning = false;
    EXPECT_EQ(s.update(off, 1.0f / 60).rpm, 0);
}

TEST(VehicleSounds, LoadFollowsTheThrottleAndSquealFollowsSlip) {
    const struct Case {
        const char* name;
        VehicleMotion motion;
        float load, squealAtLeast, squealAtMost;
    } cases[] = {
        {"cruising straight", moving(20, 0, 0.5f), 0.5f, 0, 0},
        {"reversing hard", moving(-3, 0, -1), 1, 0, 0.3f},
        {"sliding sideways", moving(15, 6, 1), 1, 0.7f, 1},
        {"a slight drift", moving(15, 1.5f, 1), 1, 0, 0},
        {"handbrake at speed",
         [] {
             auto m = moving(20);
             m.handbrake = 1;
             return m;
         }(),
         0, 0.5f, 1},
        {"in the air",
         [] {
             auto m = moving(15, 6, 1);
             m.wheelsOnGround = 0;
             return m;
         }(),
         1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleSounds s;
        const VehicleNoise n = s.update(c.motion, 1.0f / 60);
        EXPECT_FLOAT_EQ(n.load, c.load);
        EXPECT_GE(n.squeal, c.squealAtLeast);
        EXPECT_LE(n.squeal, c.squealAtMost);
    }
}

TEST(VehicleSounds, ASuddenStopCrashesOnceAndHarderIsLouder) {
    auto crashOf = [](float fromMs) {
        VehicleSounds s;
        EXPECT_EQ(s.update(moving(fromMs), 1.0f / 60).crash, 0) << "the first frame knows no earlier velocity";
        const float crash = s.update(moving(0), 1.0f / 60).crash;
        EXPECT_EQ(s.update(moving(fromMs), 1.0f / 60).crash, 0) << "a bounce right after is the same crash";
        return crash;
    };
    EXPECT_EQ(crashOf(1), 0) << "braking to a stop is no crash";
    const float light = crashOf(4), hard = crashOf(20);
    EXPECT_GT(light, 0);
    EXPECT_GT(hard, light);
    EXPECT_LE(hard, 1);

    VehicleSounds s;
    s.update(moving(20), 1.0f / 60);
    s.forget(); // another vehicle: its speed is no crash
    EXPECT_EQ(s.update(moving(0), 1.0f / 60).crash, 0);
    EXPECT_EQ(s.update(moving(20), 0).crash, 0) << "nothing happens while the clock stands still";
}

} // namespace
} // namespace wp

// Movers and rotators: the loopers' ping-pong on one coordinate, the frame rotators' turns, the
// step rotator's five orientations and the pulses on real time, cancelled and resumed.
#include "ambient/frame_rotators.h"
#include "ambient/pulses.h"
#include "ambient/simplerotate.h"
#include "ambient/tween_loopers.h"
#include "tests/ambient/ambient_fixture.h"

#include <cmath>
#include <set>

namespace wp {
namespace {

using test::AmbientTest;

// Checks how moving, turning and pulsing components change a transform over time. The tests on the
// fixture's engine build a small scene in the lambda given to stage and set component fields
// there, before time advances. They then step the clock, in seconds with tick or in 60ths of a
// second with frames, and compare the local position, rotation or scale with worked values. A
// timeScale of 0 tells apart what follows the game clock from the pulses, which run on real time.
TEST_F(AmbientTest, LoopersGoToTheirValueAndBackOnOneLocalCoordinate) {
    VerticalRotation* mover = nullptr;
    HorizontalRotation* swing = nullptr;
    stage([&](Scene& s) {
        GameObject& o = s.create("Lift");
        o.setLocalPosition({3, 0.5f, -1});
        mover = &o.addComponent<VerticalRotation>();
        // The value is a target on the coordinate, not an offset: y goes from 0.5 to 2, not to
        // 2.5.
        mover->value = 2;
        mover->time = 1;
        mover->delay = 0.5f;
        GameObject& gate = s.create("Gate");
        swing = &gate.addComponent<HorizontalRotation>();
        swing->axis = "z";
        swing->value = 40;
        swing->time = 2;
    });
    GameObject& lift = mover->gameObject();
    GameObject& gate = swing->gameObject();
    engine_.tick(0.5f); // the delay
    EXPECT_EQ(lift.localPosition(), (Vec3{3, 0.5f, -1}));
    engine_.tick(1.0f);
    EXPECT_NEAR(lift.localPosition().y, 2, 1e-4f);
    EXPECT_EQ(lift.localRotation(), Quat{}); // moves, never turns
    engine_.tick(1.0f);
    EXPECT_NEAR(lift.localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(lift.localPosition().x, 3.0f);
    EXPECT_EQ(lift.localPosition().z, -1.0f);
    // The swing sets no delay and has run through all three ticks, 0.5 + 1 + 1 = 2.5 s, so it is
    // 0.5 s into its 2 s return: 40 - 40 * 0.25 = 30. This holds only at constant speed.
    EXPECT_NEAR(zAngle(gate), 30, 1e-3f); // 2 s out to 40 degrees, then a quarter of the way back
    // A frozen clock holds them.
    engine_.time().timeScale = 0;
    const Vec3 held = lift.localPosition();
    engine_.tick(0.5f);
    EXPECT_EQ(lift.localPosition(), held);
}

TEST_F(AmbientTest, ALooperWithAnUnknownAxisLogsAndStays) {
    stage([&](Scene& s) {
        GameObject& o = s.create("Lift");
        o.addComponent<VerticalMovement>().axis = "height";
    });
    engine_.tick(1);
    EXPECT_EQ(errors(), std::vector<std::string>{"VerticalMovement on Lift: axis \"height\" is not x, y or z"});
    // A refused axis must also leave no tween behind.
    EXPECT_EQ(engine_.extension<Tweens>().count(), 0u);
}

TEST_F(AmbientTest, FrameRotatorsTurnAboutTheirAxesOnTheGameClock) {
    RotateCutter* cutter = nullptr;
    RotatePropeller* propeller = nullptr;
    rotatetotate* image = nullptr;
    stage([&](Scene& s) {
        cutter = &s.create("Cutter").addComponent<RotateCutter>();
        cutter->speed = 90;
        propeller = &s.create("Propeller").addComponent<RotatePropeller>();
        propeller->speed = -45;
        image = &filledWidget(s, "Image", 1).addComponent<rotatetotate>();
        image->rotateSpeed = 30;
    });
    frames(60);
    // Turning the forward vector checks axis and sign together: +90 degrees about y takes +z to
    // +x, while -90 would give x = -1.
    const Vec3 forward = cutter->gameObject().localRotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(forward.x, 1, 1e-3f); // 90 degrees about y
    EXPECT_NEAR(zAngle(propeller->gameObject()), -45, 0.05f);
    EXPECT_NEAR(zAngle(image->gameObject()), 30, 0.05f);
    engine_.time().timeScale = 0;
    frames(60);
    EXPECT_NEAR(zAngle(image->gameObject()), 30, 0.05f);
}

TEST_F(AmbientTest, TheStepRotatorShowsFiveOrientationsAndNothingBetween) {
    simplerotate* rotator = nullptr;
    stage([&](Scene& s) {
        rotator = &filledWidget(s, "Steps", 1).addComponent<simplerotate>();
        rotator->rotateSpeed = 2;
    });
    // Angles are rounded to whole degrees so that float noise adds no entries. Comparing whole
    // sets fails on a missing orientation as well as on an in-between angle seen for a single
    // frame. If rotateSpeed changes, the 150 frames must still cover a full turn.
    std::set<long> seen;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        seen.insert(std::lround(zAngle(rotator->gameObject())));
    }
    // 0, -72, -144, -216 (= 144) and -288 (= 72) degrees in 2.5 s.
    EXPECT_EQ(seen, (std::set<long>{0, -72, -144, 144, 72}));
}

TEST_F(AmbientTest, AFastPulseRunsOnAFrozenClockAndReturnsToItsScale) {
    BubbleFast* pulse = nullptr;
    stage([&](Scene& s) {
        GameObject& o = filledWidget(s, "Button", 1);
        o.setLocalScale({2, 2, 2});
        pulse = &o.addComponent<BubbleFast>();
        pulse->setEnabled(false);
    });
    GameObject& button = pulse->gameObject();
    engine_.time().timeScale = 0;
    frames(30);
    EXPECT_EQ(button.localScale().x, 2.0f); // not pulsing until enabled
    pulse->setEnabled(true);
    frames(12); // one shrink of 0.2 s
    // The factor applies to the object's own scale: 2 * 0.98 = 1.96.
    EXPECT_NEAR(button.localScale().x, 1.96f, 1e-4f);
    frames(12); // one grow
    EXPECT_NEAR(button.localScale().x, 2.0f, 1e-4f);
    // Sampled after whole cycles of 12 + 12 frames, so an error that builds up from pulse to pulse
    // would show.
    for (int i = 0; i < 10; ++i) {
        frames(24);
        EXPECT_NEAR(button.localScale().x, 2.0f, 1e-3f);
    }
}

TEST_F(AmbientTest, DisablingAPulseMidShrinkStopsItAndTheNextEnableShrinksFromThere) {
    BubbleFast* pulse = nullptr;
    stage([&](Scene& s) { pulse = &filledWidget(s, "Button", 1).addComponent<BubbleFast>(); });
    GameObject& button = pulse->gameObject();
    frames(6);
    pulse->setEnabled(false);
    const float reached = button.localScale().x;
    EXPECT_LT(reached, 1.0f);
    EXPECT_GT(reached, 0.98f);
    // A pulse still running would now be 36 frames in, at the end of its second shrink and so at
    // 0.98, not at the value held.
    frames(30);
    EXPECT_EQ(button.localScale().x, reached);
    EXPECT_EQ(engine_.extension<Tweens>().count(), 0u);
    pulse->setEnabled(true);
    frames(12);
    // The scale at enabling is the new base: from 0.99 the shrink would end at 0.9702, not at
    // 0.98.
    EXPECT_NEAR(button.localScale().x, reached * 0.98f, 1e-5f);
}

struct PulseCase {
    const char* name;
    float shrunk; // scale after the first step
    // Length of one shrink, and of one grow: 36 frames are 0.6 s, 12 are 0.2 s.
    int stepFrames;
};

TEST_F(AmbientTest, EachPulseHasItsFactorAndStepTime) {
    const PulseCase cases[] = {{"bubbleEffect", 0.9f, 36}, {"bubbleEffectBig", 0.88f, 36}, {"BubbleFast", 0.98f, 12}};
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine and so destroyed after it, which keeps the data folder in
        // place while the engine shuts down.
        test::TempDir own;
        Engine scoped{{.dataDir = own.path()}};
        GameObject* object = nullptr;
        scoped.registerScene("Stage", [&](Scene& s) {
            object = &filledWidget(s, "Pulse", 1);
            // The name also picks the component; one without a branch here falls through to
            // BubbleFast.
            const std::string name = c.name;
            if (name == "bubbleEffect")
                object->addComponent<bubbleEffect>();
            else if (name == "bubbleEffectBig")
                object->addComponent<bubbleEffectBig>();
            else
                object->addComponent<BubbleFast>();
        });
        scoped.start();
        for (int i = 0; i < c.stepFrames; ++i)
            scoped.tick(test::frame);
        EXPECT_NEAR(object->localScale().x, c.shrunk, 1e-4f);
        for (int i = 0; i < c.stepFrames; ++i)
            scoped.tick(test::frame);
        EXPECT_NEAR(object->localScale().x, 1.0f, 1e-4f);
    }
}

} // namespace
} // namespace wp

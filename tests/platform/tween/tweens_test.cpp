// The tween extension in a running engine: sequences of moves with delays, ping-pong loops, the
// game clock against real time, scale tweens with completion and cancel, completion by name, and
// tweens whose objects are hidden or destroyed.
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace wp {
namespace {

// The length of every simulated frame. Expected frame counts in the tests are seconds times 60.
constexpr float frame = 1.0f / 60.0f;

// Counts the completions a tween reports by name.
class TweenProbe : public Component {
    WP_COMPONENT(TweenProbe)
public:
    int completions = 0;
    // Taken inside the completion call, so it shows whether the final position was already set
    // when the call came.
    Vec3 positionAtCompletion;
    void tweenComplete() {
        ++completions;
        positionAtCompletion = gameObject().localPosition();
    }
};
// Lists tweenComplete as an operation under the name that the tests pass as onCompleteOperation.
const ClassInfo TweenProbe::info{"TweenProbe", {WP_OP(tweenComplete)}, {WP_FIELD(completions)}};

// Starts a one-second tween on its object in its first frame, as game code does mid-frame.
class TweenStarter : public Component {
    WP_COMPONENT(TweenStarter)
public:
    // 0 means that no tween has been started yet, which is how update() starts just one.
    std::uint64_t startedAt = 0;
    std::uint64_t completedAt = 0;
    void update() {
        if (startedAt)
            return;
        startedAt = engine().time().frameCount;
        // The callback writes through `this`. The component sits on the object being moved, and a
        // tween whose object is destroyed ends without calling onComplete.
        engine().extension<Tweens>().moveTo(
            gameObject(), {.x = 1, .onComplete = [this] { completedAt = engine().time().frameCount; }});
    }
};
const ClassInfo TweenStarter::info{"TweenStarter", {}, {}};

// The distance between two angles in degrees, the shorter way round.
float angleGap(float a, float b) {
    // 330 and 0 differ by 330, which gives 30 the other way round; 330 and -30 differ by 360 and
    // give 0.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::clear();
        log::setEcho(false);
        engine_.registerScene("tweens", [](Scene&) {});
        engine_.start();
        object_ = &engine_.createObject("mover");
    }

    // Runs whole frames of 1/60 s for `seconds` of real time.
    void run(float seconds) {
        // The division may come out slightly under the whole number, and truncating would then
        // drop a frame. Rounding makes 0.5 s exactly 30 frames.
        const long frames = std::lround(seconds / frame);
        for (long i = 0; i < frames; ++i)
            engine_.tick(frame);
    }

    // The order of these members matters: the engine is built with the folder's path and tweens_
    // refers into the engine. Destruction runs in reverse, so the engine is gone before the folder
    // is.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    Tweens& tweens_ = engine_.extension<Tweens>();
    GameObject* object_ = nullptr;
};

TEST_F(TweensTest, BannerSlidesInStaysAndSlidesOutWithTwoTweensStartedAtOnce) {
    object_->setLocalPosition({500, 20, 0});
    tweens_.moveTo(*object_, {.x = 0, .ease = Ease::inOutBounce});
    tweens_.moveTo(*object_, {.x = -1000, .delay = 3, .ease = Ease::linear});

    run(0.5f);
    // inOutBounce is 0.5 at half time, so x is halfway from 500 to 0.
    EXPECT_NEAR(object_->localPosition().x, 250, 0.5f);
    EXPECT_EQ(object_->localPosition().y, 20); // only x is animated
    run(0.5f);
    EXPECT_EQ(object_->localPosition().x, 0) << "default duration is 1 s";
    run(1.0f);
    EXPECT_EQ(object_->localPosition().x, 0) << "the second tween waits for its delay";
    // A tween still waiting for its delay counts as running; the finished one has been dropped.
    EXPECT_EQ(tweens_.count(), 1u);

    // The second tween reads its start when its delay ends, wherever the banner is by then.
    object_->setLocalPosition({200, object_->localPosition().y, object_->localPosition().z});
    run(1.5f);
    // 3.5 s have passed, so the second tween is halfway from the 200 set above to -1000: 200 - 600
    // = -400. Had it read its start when it was created, it would have set out from 500 instead.
    EXPECT_NEAR(object_->localPosition().x, -400, 0.01f);
    run(0.5f);
    // Compared exactly: the last step sets the target itself, not an interpolated value close to
    // it.
    EXPECT_EQ(object_->localPosition().x, -1000);
    EXPECT_EQ(object_->localPosition().y, 20);
    EXPECT_EQ(tweens_.count(), 0u);
}

TEST_F(TweensTest, CompletesInTheFrameItsDelayAndDurationHaveRun) {
    struct Case {
        const char* name;
        TweenArgs args;
        // (delay + duration) * 60, with a default duration of 1 s: 3 s + 1 s gives 240 frames. The
        // zero-length case names no coordinate, so it only waits 0.5 s and completes after 30.
        int frames;
    };
    const Case cases[] = {
        {"default duration", {.x = 1}, 60},
        {"short", {.x = 1, .duration = 0.2f}, 12},
        {"delayed", {.x = 1, .delay = 3}, 240},
        {"zero length", {.duration = 0, .delay = 0.5f}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty unless the callback runs, so a tween that did not complete differs from one
        // that completed in some frame.
        std::optional<std::uint64_t> completedAt;
        TweenArgs args = c.args;
        args.onComplete = [&] { completedAt = engine_.time().frameCount; };
        const std::uint64_t startFrame = engine_.time().frameCount;
        tweens_.moveTo(*object_, args);
        // Longer than the slowest case, which takes 4 s.
        run(5);
        ASSERT_TRUE(completedAt);
        EXPECT_EQ(*completedAt - startFrame, static_cast<std::uint64_t>(c.frames));
    }
}

TEST_F(TweensTest, TweenStartedDuringAFrameFirstMovesInTheNext) {
    TweenStarter& starter = object_->addComponent<TweenStarter>();
    run(0.5f);
    ASSERT_NE(starter.startedAt, 0u);
    run(1);
    // If the tween also advanced in the frame that started it, it would finish one frame sooner
    // and the difference would be 59.
    EXPECT_EQ(starter.completedAt - starter.startedAt, 60u);
}

TEST_F(TweensTest, PingPongGoesBackAndForthWithoutEnd) {
    int completions = 0;
    TweenArgs args{.ease = Ease::linear, .loop = Loop::pingPong, .onComplete = [&] { ++completions; }};
    ASSERT_TRUE(args.setAxis("y", 2)); // scene data names the coordinate as text
    // An unknown coordinate name is refused through the return value.
    EXPECT_FALSE(args.setAxis("up", 5));
    const TweenId id = tweens_.moveTo(*object_, args);

    // One leg from 0 to 2 takes 1 s, so samples every half second read the middle, the far end,
    // the middle, and the start again after 2 s.
    const float expected[] = {1, 2, 1, 0, 1, 2};
    for (float y : expected) {
        run(0.5f);
        EXPECT_NEAR(object_->localPosition().y, y, 1e-4f);
    }
    EXPECT_EQ(object_->localPosition().x, 0);
    run(100);
    EXPECT_TRUE(tweens_.running(id));
    // A looping tween has no end, so onComplete is not called even after 50 more round trips.
    EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, RotationSwingsOneAngleAndTakesTheShorterWay) {
    object_->setLocalEulerAngles({0, -30, 0}); // reads back as 330
    // Plain interpolation from 330 to 30 would pass through 180 at half time; the shorter way
    // passes through 0.
    tweens_.rotateTo(*object_, {.y = 30, .duration = 1, .ease = Ease::linear, .loop = Loop::pingPong});
    run(0.5f);
    // Compared through angleGap() because an angle just below 0 may read back as almost 360.
    EXPECT_LT(angleGap(object_->localEulerAngles().y, 0), 0.01f);
    run(0.5f);
    EXPECT_LT(angleGap(object_->localEulerAngles().y, 30), 0.01f);
    run(1.0f);
    EXPECT_LT(angleGap(object_->localEulerAngles().y, -30), 0.01f);
    EXPECT_LT(angleGap(object_->localEulerAngles().x, 0), 0.01f);
    EXPECT_LT(angleGap(object_->localEulerAngles().z, 0), 0.01f);
}

TEST_F(TweensTest, LocalAndWorldMovesTargetTheirOwnSpace) {
    struct Case {
        bool local;
        float localX, worldX;
    };
    // Both cases aim at x = 0 under a parent at 100. In local space that is world 100; in world
    // space the child has to stand at local -100.
    const Case cases[] = {{true, 0, 100}, {false, -100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local ? "local" : "world");
        GameObject& parent = engine_.createObject("parent");
        parent.setLocalPosition({100, 0, 0});
        GameObject& child = engine_.createObject("child");
        child.setParent(&parent, false);
        tweens_.moveTo(child, {.x = 0, .local = c.local});
        run(1);
        EXPECT_NEAR(child.localPosition().x, c.localX, 1e-4f);
        EXPECT_NEAR(child.position().x, c.worldX, 1e-4f);
    }
}

// The two tweens share one object but follow different clocks and animate different axes, so each
// can be read on its own.
TEST_F(TweensTest, GameClockTweensStandStillAtTimeScaleZeroRealTimeTweensRun) {
    tweens_.moveTo(*object_, {.x = 10});
    tweens_.moveTo(*object_, {.y = 10, .realTime = true});
    engine_.time().timeScale = 0;
    run(0.5f);
    EXPECT_EQ(object_->localPosition().x, 0);
    EXPECT_NEAR(object_->localPosition().y, 5, 1e-3f);
    engine_.time().timeScale = 1;
    run(0.5f);
    // The game-clock tween has had 0.5 s of game time and stands at half way. The frozen stretch
    // is not made up for afterwards.
    EXPECT_NEAR(object_->localPosition().x, 5, 1e-3f);
    EXPECT_EQ(object_->localPosition().y, 10);
}

TEST_F(TweensTest, ScaleTweenReportsItsCompletionOnce) {
    int completions = 0;
    const TweenId id = tweens_.scaleTo(
        *object_, object_->localScale() * 0.9f,
        {.duration = 0.6f, .ease = Ease::inOutSine, .realTime = true, .onComplete = [&] { ++completions; }});
    // 0 is not handed out as the id of a started tween.
    EXPECT_NE(id, 0);
    run(0.3f);
    // inOutSine is 0.5 at half time, so the scale is halfway between 1 and 0.9.
    EXPECT_NEAR(object_->localScale().x, 0.95f, 1e-4f);
    EXPECT_TRUE(tweens_.running(id));
    run(0.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object_->localScale(), (Vec3{0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(tweens_.running(id));
    // Runs on after the end so that a second completion would be counted.
    run(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, CancelledScaleTweenStopsWhereItStandsWithoutCompleting) {
    int completions = 0;
    const TweenId id =
        tweens_.scaleTo(*object_, {0.5f, 0.5f, 0.5f}, {.ease = Ease::linear, .onComplete = [&] { ++completions; }});
    // Both tweens drive z until the first is cancelled; from then on this one alone decides it and
    // brings it to 3.
    const TweenId other = tweens_.scaleTo(*object_, {.z = 3, .duration = 2});
    run(0.5f);
    // The return value tells whether a running tween was stopped: true once, then false for the
    // same id and for an id that was not issued.
    EXPECT_TRUE(tweens_.cancel(id));
    EXPECT_FALSE(tweens_.cancel(id));
    EXPECT_FALSE(tweens_.running(id));
    run(2);
    // Half of the linear way from 1 to 0.5. The value stays there, neither reset to the start nor
    // moved on to the target.
    EXPECT_NEAR(object_->localScale().x, 0.75f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(object_->localScale().z, 3) << "cancelling one tween leaves the others";
    EXPECT_FALSE(tweens_.running(other));
    EXPECT_FALSE(tweens_.cancel(12345));
}

TEST_F(TweensTest, PulseChainedThroughCompletionsKeepsTimeOnAFrozenClock) {
    // Shrink, and on completion grow back, and so on: one pair every 0.4 s of real time.
    engine_.time().timeScale = 0;
    int steps = 0;
    // Kept in a named std::function so that the completion can call it again by reference.
    // `factor` is copied into the callback because the parameter is gone by the time the tween
    // completes.
    std::function<void(float)> pulse = [&](float factor) {
        tweens_.scaleTo(*object_, object_->localScale() * factor,
                        {.duration = 0.2f, .ease = Ease::inOutSine, .realTime = true, .onComplete = [&, factor] {
                             ++steps;
                             pulse(factor < 1 ? 1 / 0.98f : 0.98f);
                         }});
    };
    pulse(0.98f);
    run(0.2f);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(object_->localScale().x, 0.98f);
    run(0.2f);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(object_->localScale().x, 1.0f, 1e-6f);
    run(4);
    // 4.4 s in steps of 0.2 s make 22. Losing one frame at each hand-over would stretch a step
    // from 12 frames to 13, and 264 frames would hold only 20 steps.
    EXPECT_EQ(steps, 22);
    // The next pulse is already under way. Its callback refers to the locals of this test, so no
    // frame may run after the body ends.
    EXPECT_EQ(tweens_.count(), 1u);
}

TEST_F(TweensTest, DestinationMoveOnRealTimeCallsTheOperationByName) {
    TweenProbe& probe = object_->addComponent<TweenProbe>();
    object_->setLocalPosition({-1000, 5, 0});
    engine_.time().timeScale = 0;
    tweens_.moveTo(*object_, Vec3{0, 5, 0},
                   {.duration = 1,
                    .delay = 0.5f,
                    .ease = Ease::inOutBack,
                    .realTime = true,
                    .onCompleteTarget = &probe,
                    .onCompleteOperation = "tweenComplete"});
    // Delay and duration add up to 1.5 s, or 90 frames. This runs 84 of them, and the 6 that
    // follow bring the completion.
    run(1.4f);
    EXPECT_EQ(probe.completions, 0);
    EXPECT_GT(object_->localPosition().x, -1000);
    run(0.1f);
    EXPECT_EQ(probe.completions, 1);
    // The object must already stand at its destination when the operation is called.
    EXPECT_EQ(probe.positionAtCompletion, (Vec3{0, 5, 0}));
    run(1);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_TRUE(log::lines().empty());
}

TEST_F(TweensTest, UnknownCompletionOperationIsLoggedNotFatal) {
    TweenProbe& probe = object_->addComponent<TweenProbe>();
    tweens_.moveTo(*object_, {.x = 1, .onCompleteTarget = &probe, .onCompleteOperation = "noSuchOperation"});
    run(1);
    // The move itself does not depend on the completion: it reaches its target and the wrong name
    // costs one error line.
    EXPECT_EQ(object_->localPosition().x, 1);
    ASSERT_EQ(log::lines().size(), 1u);
    EXPECT_EQ(log::lines()[0].level, log::Level::error);
    EXPECT_EQ(probe.completions, 0);
}

TEST_F(TweensTest, TweenOnAnObjectDestroyedMidwayEndsQuietly) {
    TweenProbe& probe = object_->addComponent<TweenProbe>();
    int completions = 0;
    const TweenId id = tweens_.moveTo(*object_, {.x = 10,
                                                 .onComplete = [&] { ++completions; },
                                                 .onCompleteTarget = &probe,
                                                 .onCompleteOperation = "tweenComplete"});
    // An endless tween would keep count() above 0 unless the loss of its object ended it too.
    tweens_.rotateTo(*object_, {.z = 90, .loop = Loop::pingPong});
    run(0.5f);
    engine_.destroy(*object_);
    // Long enough for the first tween to have finished had it gone on, so both ways of completing
    // had their chance to fire.
    run(2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweens_.running(id));
    EXPECT_EQ(tweens_.count(), 0u);
    EXPECT_TRUE(log::lines().empty());
}

TEST_F(TweensTest, CompletionTargetDestroyedBeforeTheEndIsSkipped) {
    GameObject& listener = engine_.createObject("listener");
    TweenProbe& probe = listener.addComponent<TweenProbe>();
    tweens_.moveTo(*object_, {.x = 10, .onCompleteTarget = &probe, .onCompleteOperation = "tweenComplete"});
    run(0.5f);
    engine_.destroy(listener);
    run(1);
    // Only the notification depends on the listener. The move goes on to its end, and a vanished
    // target is not logged, unlike an unknown operation name.
    EXPECT_EQ(object_->localPosition().x, 10);
    EXPECT_TRUE(log::lines().empty());
}

TEST_F(TweensTest, TweenOnAHiddenObjectWaitsUntilItIsShownAgain) {
    GameObject& parent = engine_.createObject("panel");
    object_->setParent(&parent, false);
    int completions = 0;
    // Needs 1.5 s in which the object is visible: 0.5 s of delay and 1 s of movement. Hidden time
    // counts towards neither.
    tweens_.moveTo(*object_, {.x = 10, .delay = 0.5f, .ease = Ease::linear, .onComplete = [&] { ++completions; }});
    run(1); // halfway
    // The object itself stays active; it is hidden through its parent, and that pauses the tween
    // just as well.
    parent.setActive(false);
    run(2);
    EXPECT_NEAR(object_->localPosition().x, 5, 1e-3f);
    EXPECT_EQ(completions, 0);
    parent.setActive(true);
    // Hidden in its own right before another frame runs, so the tween gets no visible frame
    // between the two pauses.
    object_->setActive(false);
    run(1);
    EXPECT_EQ(completions, 0);
    object_->setActive(true);
    run(0.25f);
    // After 3 s of hiding, the tween goes on from 5 and covers another quarter of the way, 5 +
    // 2.5.
    EXPECT_NEAR(object_->localPosition().x, 7.5f, 1e-3f);
    run(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object_->localPosition().x, 10);
}

} // namespace
} // namespace wp

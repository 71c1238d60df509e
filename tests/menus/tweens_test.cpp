// The entry slide of buttons and panels: the five directions, real time under a frozen clock,
// hiding on completion, children revealed at the end, hides in mid-slide and an unknown
// direction.
#include "menus/tweens.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wp {
namespace {

// Drives a slide component on a panel frame by frame and checks where the panel stands, whether it
// is active and whether its child is revealed. The fixture builds panel and child inactive, so a
// test can set the slide's fields first. Activating the panel then starts the slide, and ticking
// the engine in steps of this length advances it. Hiding the panel, even in mid-slide, must bring
// it back to the place it had when shown.
constexpr float frame = 1.0f / 60.0f;

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        engine_.registerScene("Menu", [this](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            panel_ = &s.create("Panel", &canvas);
            panel_->setLocalPosition({100, 50, 0});
            // Deactivated before the component is added, so no slide starts with the default
            // fields before a test has chosen its own.
            panel_->setActive(false);
            tween_ = &panel_->addComponent<tweens>();
            child_ = &s.create("Child", &canvas);
            child_->setActive(false);
        });
        engine_.start();
    }
    // The echo setting lives outside the engine and outlasts the fixture, so it has to be turned
    // back on for later tests.
    void TearDown() override { log::setEcho(true); }

    // Rounds to whole frames: 0.55 s is 33 ticks and 1.05 s is 63. Truncating could lose a frame
    // when the quotient falls a hair under a whole number.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / frame)); i < n; ++i)
            engine_.tick(frame);
    }
    Vec3 at() const { return panel_->localPosition(); }

    test::TempDir dir_;
    // Declared after dir_ because its initializer uses that path; members are destroyed in
    // reverse, so the engine goes before its directory.
    Engine engine_{{.dataDir = dir_.path()}};
    GameObject* panel_ = nullptr;
    GameObject* child_ = nullptr;
    tweens* tween_ = nullptr;
};

struct DirectionCase {
    Tweenbuttons direction;
    Vec3 displaced; // where the slide starts
};

TEST_F(TweensTest, EachDirectionDisplacesAlongTheObjectsOwnAxesAndSlidesBack) {
    // With the default distance a slide starts 1000 units away on one axis: left is 100 - 1000 =
    // -900, top is 50 + 1000 = 1050. The first case starts in place.
    const DirectionCase cases[] = {{Tweenbuttons::inGameEndScroller, {100, 50, 0}},
                                   {Tweenbuttons::slideToLeftSide, {-900, 50, 0}},
                                   {Tweenbuttons::slideToRightSide, {1100, 50, 0}},
                                   {Tweenbuttons::bringToTop, {100, 1050, 0}},
                                   {Tweenbuttons::bringToDown, {100, -950, 0}}};
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        tween_->buttonTween = c.direction;
        tween_->easetype = Ease::linear;
        panel_->setActive(true);
        EXPECT_EQ(at(), c.displaced);
        seconds(0.5f);
        const Vec3 half = at();
        // Half of the one-second linear slide has passed, so the left case should be near (-900 +
        // 100) / 2 = -400. One frame covers about 16.7 units, so the tolerance of 20 allows for
        // one frame of offset.
        EXPECT_NEAR(half.x, (c.displaced.x + 100) / 2, 20);
        EXPECT_NEAR(half.y, (c.displaced.y + 50) / 2, 20);
        seconds(0.55f);
        EXPECT_EQ(at(), (Vec3{100, 50, 0}));
        panel_->setActive(false);
    }
}

TEST_F(TweensTest, TheDisplacementFollowsTheObjectsRotation) {
    panel_->setLocalEulerAngles({0, 0, 90}); // its x axis points up
    tween_->buttonTween = Tweenbuttons::slideToRightSide;
    tween_->startpos_anim = 200;
    panel_->setActive(true);
    // Turned by 90 degrees, the panel's own right points along (0, 1), so 200 units lead from
    // (100, 50) to (100, 250).
    EXPECT_NEAR(at().x, 100, 1e-3f);
    EXPECT_NEAR(at().y, 250, 1e-3f);
}

TEST_F(TweensTest, TheSlideRunsOnRealTimeWhileTheClockIsFrozen) {
    tween_->buttonTween = Tweenbuttons::slideToLeftSide;
    tween_->delaytime = 0.5f;
    tween_->complete_animtime = 0.5f;
    tween_->canDisableOnComplete = true;
    engine_.time().timeScale = 0;
    panel_->setActive(true);
    seconds(0.5f);
    EXPECT_EQ(at().x, -900.0f); // still waiting for its delay
    // Delay and slide together take 0.5 + 0.5 = 1 s; with these 33 frames 1.05 s have passed.
    seconds(0.55f);
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
}

TEST_F(TweensTest, TheDefaultsKeepTheObjectInPlaceAndCompleteAfterOneSecond) {
    tween_->canDisableOnComplete = true;
    panel_->setActive(true);
    // 57 frames, just short of the end; the six further down bring the total to 63, or 1.05 s.
    seconds(0.95f);
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    seconds(0.1f);
    EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(TweensTest, ChildrenAppearOnlyWhenTheSlideEndsAndHideWithTheObject) {
    tween_->buttonTween = Tweenbuttons::bringToDown;
    tween_->onchild_obj = true;
    tween_->ChildObjs = {Ref<GameObject>(*child_)};
    panel_->setActive(true);
    seconds(0.5f);
    EXPECT_FALSE(child_->activeSelf());
    // Hidden before the end: back in place at once, the children stay hidden.
    panel_->setActive(false);
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    seconds(1);
    EXPECT_FALSE(child_->activeSelf());
    // Shown again: a fresh slide from the same place, the children at its end.
    panel_->setActive(true);
    EXPECT_EQ(at(), (Vec3{100, -950, 0}));
    seconds(1.05f);
    EXPECT_TRUE(child_->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    panel_->setActive(false);
    EXPECT_FALSE(child_->activeSelf());
}

TEST_F(TweensTest, RepeatedShowsAndHidesEndInTheSamePlace) {
    tween_->buttonTween = Tweenbuttons::slideToLeftSide;
    for (int i = 0; i < 5; ++i) {
        panel_->setActive(true);
        // The hides come 0, 12, 24, 36 and 48 frames into the slide, the first before a single
        // tick and the last still short of the end.
        seconds(0.2f * static_cast<float>(i));
        panel_->setActive(false);
        EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    }
    // No old slide is left over to pull it around once shown again.
    panel_->setActive(true);
    seconds(1.05f);
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    // The engine-wide list must be empty, so neither the interrupted slides nor the finished one
    // linger in it.
    EXPECT_EQ(engine_.extension<Tweens>().count(), 0u);
}

TEST_F(TweensTest, ChildrenAndSelfHideTogetherWhenBothAreSet) {
    tween_->onchild_obj = true;
    tween_->canDisableOnComplete = true;
    tween_->ChildObjs = {Ref<GameObject>(*child_)};
    panel_->setActive(true);
    seconds(1.05f);
    EXPECT_FALSE(panel_->activeSelf());
    // Completion would reveal the child, but hiding the panel hides its children too, so the child
    // ends up hidden.
    EXPECT_FALSE(child_->activeSelf());
}

TEST_F(TweensTest, LateDisablePutsTheObjectBackAndHidesIt) {
    tween_->buttonTween = Tweenbuttons::slideToRightSide;
    panel_->setActive(true);
    seconds(0.3f);
    // The operation is reached through this exact string, so renaming it would break the call
    // without a compile error.
    EXPECT_TRUE(invokeByName(*tween_, "lateDisable"));
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
}

TEST_F(TweensTest, AnUnknownDirectionRecordsThePlaceButNeverSlidesOrCompletes) {
    tween_->buttonTween = static_cast<Tweenbuttons>(7);
    tween_->onchild_obj = true;
    tween_->canDisableOnComplete = true;
    tween_->ChildObjs = {Ref<GameObject>(*child_)};
    panel_->setActive(true);
    // Nothing was queued, so there is no completion to reveal the child or hide the panel.
    EXPECT_EQ(engine_.extension<Tweens>().count(), 0u);
    // Moved by hand while shown: no slide pulls it away, and hiding must restore the recorded
    // place instead of this one.
    panel_->setLocalPosition({5, 5, 0});
    seconds(2);
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_FALSE(child_->activeSelf());
    panel_->setActive(false);
    EXPECT_EQ(at(), (Vec3{100, 50, 0})); // the place recorded on show
}

} // namespace
} // namespace wp

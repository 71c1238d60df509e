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

constexpr float frame = 1.0f / 60.0f;

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        engine.registerScene("Menu", [this](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            panel = &s.create("Panel", &canvas);
            panel->setLocalPosition({100, 50, 0});
            panel->setActive(false);
            tween = &panel->addComponent<tweens>();
            child = &s.create("Child", &canvas);
            child->setActive(false);
        });
        engine.start();
    }
    void TearDown() override { log::setEcho(true); }

    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / frame)); i < n; ++i)
            engine.tick(frame);
    }
    Vec3 at() const { return panel->localPosition(); }

    test::TempDir dir;
    Engine engine{{.dataDir = dir.path()}};
    GameObject* panel = nullptr;
    GameObject* child = nullptr;
    tweens* tween = nullptr;
};

struct DirectionCase {
    Tweenbuttons direction;
    Vec3 displaced; // where the slide starts
};

TEST_F(TweensTest, EachDirectionDisplacesAlongTheObjectsOwnAxesAndSlidesBack) {
    const DirectionCase cases[] = {{Tweenbuttons::inGameEndScroller, {100, 50, 0}},
                                   {Tweenbuttons::slideToLeftSide, {-900, 50, 0}},
                                   {Tweenbuttons::slideToRightSide, {1100, 50, 0}},
                                   {Tweenbuttons::bringToTop, {100, 1050, 0}},
                                   {Tweenbuttons::bringToDown, {100, -950, 0}}};
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        tween->buttonTween = c.direction;
        tween->easetype = Ease::linear;
        panel->setActive(true);
        EXPECT_EQ(at(), c.displaced);
        seconds(0.5f);
        const Vec3 half = at();
        EXPECT_NEAR(half.x, (c.displaced.x + 100) / 2, 20);
        EXPECT_NEAR(half.y, (c.displaced.y + 50) / 2, 20);
        seconds(0.55f);
        EXPECT_EQ(at(), (Vec3{100, 50, 0}));
        panel->setActive(false);
    }
}

TEST_F(TweensTest, TheDisplacementFollowsTheObjectsRotation) {
    panel->setLocalEulerAngles({0, 0, 90}); // its x axis points up
    tween->buttonTween = Tweenbuttons::slideToRightSide;
    tween->startpos_anim = 200;
    panel->setActive(true);
    EXPECT_NEAR(at().x, 100, 1e-3f);
    EXPECT_NEAR(at().y, 250, 1e-3f);
}

TEST_F(TweensTest, TheSlideRunsOnRealTimeWhileTheClockIsFrozen) {
    tween->buttonTween = Tweenbuttons::slideToLeftSide;
    tween->delaytime = 0.5f;
    tween->complete_animtime = 0.5f;
    tween->canDisableOnComplete = true;
    engine.time().timeScale = 0;
    panel->setActive(true);
    seconds(0.5f);
    EXPECT_EQ(at().x, -900.0f); // still waiting for its delay
    seconds(0.55f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
}

TEST_F(TweensTest, TheDefaultsKeepTheObjectInPlaceAndCompleteAfterOneSecond) {
    tween->canDisableOnComplete = true;
    panel->setActive(true);
    seconds(0.95f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    seconds(0.1f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TweensTest, ChildrenAppearOnlyWhenTheSlideEndsAndHideWithTheObject) {
    tween->buttonTween = Tweenbuttons::bringToDown;
    tween->onchild_obj = true;
    tween->ChildObjs = {Ref<GameObject>(*child)};
    panel->setActive(true);
    seconds(0.5f);
    EXPECT_FALSE(child->activeSelf());
    // Hidden before the end: back in place at once, the children stay hidden.
    panel->setActive(false);
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    seconds(1);
    EXPECT_FALSE(child->activeSelf());
    // Shown again: a fresh slide from the same place, the children at its end.
    panel->setActive(true);
    EXPECT_EQ(at(), (Vec3{100, -950, 0}));
    seconds(1.05f);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    panel->setActive(false);
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(TweensTest, RepeatedShowsAndHidesEndInTheSamePlace) {
    tween->buttonTween = Tweenbuttons::slideToLeftSide;
    for (int i = 0; i < 5; ++i) {
        panel->setActive(true);
        seconds(0.2f * static_cast<float>(i));
        panel->setActive(false);
        EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    }
    // No old slide is left over to pull it around once shown again.
    panel->setActive(true);
    seconds(1.05f);
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
    EXPECT_EQ(engine.extension<Tweens>().count(), 0u);
}

TEST_F(TweensTest, ChildrenAndSelfHideTogetherWhenBothAreSet) {
    tween->onchild_obj = true;
    tween->canDisableOnComplete = true;
    tween->ChildObjs = {Ref<GameObject>(*child)};
    panel->setActive(true);
    seconds(1.05f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(TweensTest, LateDisablePutsTheObjectBackAndHidesIt) {
    tween->buttonTween = Tweenbuttons::slideToRightSide;
    panel->setActive(true);
    seconds(0.3f);
    EXPECT_TRUE(invokeByName(*tween, "lateDisable"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(at(), (Vec3{100, 50, 0}));
}

TEST_F(TweensTest, AnUnknownDirectionRecordsThePlaceButNeverSlidesOrCompletes) {
    tween->buttonTween = static_cast<Tweenbuttons>(7);
    tween->onchild_obj = true;
    tween->canDisableOnComplete = true;
    tween->ChildObjs = {Ref<GameObject>(*child)};
    panel->setActive(true);
    EXPECT_EQ(engine.extension<Tweens>().count(), 0u);
    panel->setLocalPosition({5, 5, 0});
    seconds(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(child->activeSelf());
    panel->setActive(false);
    EXPECT_EQ(at(), (Vec3{100, 50, 0})); // the place recorded on show
}

} // namespace
} // namespace wp

// The tip toast: its overlay built on first use, one toast at a time, hidden on the game clock,
// and kept across scene changes.
#include "hostbridge/tip_message.h"
#include "tests/hostbridge/host_bridge_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wp {
namespace {

using test::frame;
using test::HostBridgeTest;

// Shows toasts through Tip, moves the game clock with whole ticks, and reads the singleton's
// public tip label to see what is up. The fixture sets a 1080 by 1922 screen before the engine
// starts, and the layout test's figures match that size. shown() goes through Intance(), which
// builds the overlay when there is none, so it suits a live toast and not a check that one is
// gone; for that the tests read the raw pointer.
class TipMessageTest : public HostBridgeTest {
protected:
    void SetUp() override {
        HostBridgeTest::SetUp();
        engine_.input().screenSize = {1080, 1922};
        startWithHost(HostMode::none);
    }
    // Rounding to the nearest whole tick keeps a float quotient just under an integer from losing
    // a frame.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i)
            engine_.tick(frame);
    }
    bool shown() { return TipMessage::Intance().tip->gameObject().activeSelf(); }
};

TEST_F(TipMessageTest, TheOverlayIsBuiltOnceOnFirstUseWithTheTextHidden) {
    // Has to be read before the first Intance(), which would fill the pointer.
    EXPECT_EQ(TipMessage::intance.get(), nullptr);
    TipMessage& toast = TipMessage::Intance();
    EXPECT_EQ(&TipMessage::Intance(), &toast);
    GameObject& canvas = *toast.canvas;
    EXPECT_EQ(canvas.name, "TipCanvas");
    const Canvas* c = canvas.getComponent<Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->overlay);
    EXPECT_TRUE(c->scaleWithScreen);
    EXPECT_EQ(c->referenceResolution.x, 1080);
    EXPECT_EQ(c->referenceResolution.y, 1922);
    GameObject& tip = toast.tip->gameObject();
    EXPECT_EQ(tip.name, "tip");
    EXPECT_EQ(tip.parent(), &canvas);
    EXPECT_EQ(tip.localPosition().y, 480); // a quarter of 1922, remainder dropped
    EXPECT_EQ(toast.tip->fontSize, 100);
    EXPECT_FALSE(toast.tip->wrap); // horizontal overflow: never wrapped
    EXPECT_FALSE(tip.activeSelf());
    EXPECT_NE(engine_.find("TipMessage"), nullptr);
}

TEST_F(TipMessageTest, ASecondTipWhileOneShowsIsDroppedAndTheFirstKeepsItsTime) {
    TipMessage& toast = TipMessage::Intance();
    toast.Tip("Saved", 1);
    run(0.5f);
    toast.Tip("Other", 5);
    EXPECT_EQ(toast.tip->text, "Saved");
    // 0.95 s so far, still within the first toast's one second.
    run(0.45f);
    EXPECT_TRUE(shown());
    // 1.05 s in all: past the first toast's end, far short of the dropped call's five seconds.
    run(0.1f);
    EXPECT_FALSE(shown());
    toast.Tip("Next", 0.5f); // once hidden, a new one shows
    EXPECT_EQ(toast.tip->text, "Next");
    EXPECT_TRUE(shown());
}

TEST_F(TipMessageTest, ZeroSecondsHidesInTheNextFrameNotDuringTheCall) {
    TipMessage::Intance().Tip("Quick", 0);
    EXPECT_TRUE(shown());
    engine_.tick(frame);
    EXPECT_FALSE(shown());
}

TEST_F(TipMessageTest, AFrozenClockKeepsTheToastUntilItRunsAgain) {
    TipMessage::Intance().Tip("Paused", 0.5f);
    engine_.time().timeScale = 0;
    // Six times the toast's lifetime in ticks, yet no game time passes at scale 0.
    run(3);
    EXPECT_TRUE(shown());
    engine_.time().timeScale = 1;
    run(0.55f);
    EXPECT_FALSE(shown());
}

TEST_F(TipMessageTest, TheToastSurvivesSceneChangesAndIsRebuiltWhenDestroyed) {
    TipMessage& toast = TipMessage::Intance();
    toast.Tip("Across", 1);
    load("Other");
    EXPECT_EQ(&TipMessage::Intance(), &toast);
    EXPECT_TRUE(shown());
    run(1.1f);
    EXPECT_FALSE(shown());

    engine_.destroy(toast.gameObject());
    engine_.tick(frame);
    EXPECT_EQ(TipMessage::intance.get(), nullptr);
    // The old reference is dead after the destroy, so the rebuilt toast needs its own.
    TipMessage& rebuilt = TipMessage::Intance();
    rebuilt.Tip("Again", 1);
    EXPECT_EQ(rebuilt.tip->text, "Again");
}

} // namespace
} // namespace wp

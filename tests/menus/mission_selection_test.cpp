// The mode screen: each mode button's scene after 8 s, the host messages, Back at once, and two
// mode presses within the wait.
#include "menus/mission_selection.h"
#include "tests/menus/menu_fixture.h"

namespace wp {
namespace {

// The builder is registered before run(), which loads Missions straight away. It runs again on
// each later load of that scene and points screen_ and overlay_ at the new objects.
class MissionSelectionTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        builders_["Missions"] = [this](Scene& s) {
            screen_ = &s.create("MissionSelection").addComponent<MissionSelection>();
            overlay_ = &test::hidden(s, "Loading");
            screen_->loading = overlay_;
        };
        run("Missions");
    }

    MissionSelection* screen_ = nullptr;
    GameObject* overlay_ = nullptr;
};

// The operation is given by name because the test calls it through invokeByName, as text rather
// than as a method pointer.
struct ModeCase {
    const char* operation;
    const char* message;
    const char* scene;
};

TEST_F(MissionSelectionTest, EachModeButtonOpensItsLevelScreenEightSecondsLater) {
    const ModeCase cases[] = {{"mission", "ClickMission0", "Levelselection 1"},
                              {"mission1", "ClickMission1", "Levelselection"},
                              {"mission2", "ClickMission2", "Levelselection 2"}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // The previous case ended on a level screen, so Missions is loaded afresh, which also
        // gives a hidden overlay again.
        engine_.loadScene("Missions");
        engine_.tick(test::frame);
        // Messages pile up over the cases, so each one checks for a single addition to the count.
        const std::size_t before = sent().size();
        ASSERT_TRUE(invokeByName(*screen_, c.operation, 3)); // the argument is ignored
        EXPECT_TRUE(overlay_->activeSelf());
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sent().back(), c.message);
        // 7.9 s is just short of the wait, and 0.2 s more makes 8.1 s.
        seconds(7.9f);
        EXPECT_EQ(scene(), "Missions");
        seconds(0.2f);
        EXPECT_EQ(scene(), c.scene);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(MissionSelectionTest, TheWaitStandsStillWhileTheClockIsFrozen) {
    engine_.time().timeScale = 0;
    screen_->mission(0);
    // Far longer than the wait, yet none of it counts at scale 0, so the full eight seconds remain
    // afterwards.
    seconds(20);
    EXPECT_EQ(scene(), "Missions");
    engine_.time().timeScale = 1;
    seconds(8.1f);
    EXPECT_EQ(scene(), "Levelselection 1");
}

TEST_F(MissionSelectionTest, BackDuringTheWaitLeavesAtOnceAndNoLevelScreenFollows) {
    screen_->mission1(0);
    seconds(3);
    screen_->Back_to_mainmenu();
    engine_.tick(test::frame);
    EXPECT_EQ(scene(), "Main Menu");
    // The mode was pressed 13 s earlier by the end of this, well past its 8 s mark, so the pending
    // load ended with the screen.
    seconds(10);
    EXPECT_EQ(scene(), "Main Menu");
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickMission1", "ClickBackToMainMenuBtn"}));
}

TEST_F(MissionSelectionTest, TwoModePressesSendBothMessagesAndTheFirstLoadWins) {
    screen_->mission2(0);
    // The loads are due at 8 s and 10 s. The next wait ends at 8.1 s, after the first only, and
    // the last one at 11.1 s, when the second would have shown.
    seconds(2);
    screen_->mission(0);
    seconds(6.1f);
    EXPECT_EQ(scene(), "Levelselection 2");
    seconds(3);
    EXPECT_EQ(scene(), "Levelselection 2");
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickMission2", "ClickMission0"}));
    EXPECT_EQ(engine_.loadsApplied(), 3u); // Start, Missions, Levelselection 2: one load only
}

TEST_F(MissionSelectionTest, TwoPressesInOneFrameLoadOnlyTheFirstPressedScreen) {
    screen_->mission1(0);
    screen_->mission2(0);
    // Taken after both presses, when neither wait has ended. Both end together, so a rise of
    // exactly one shows that the later press adds no load even when due at the same moment.
    const std::uint64_t loads = engine_.loadsApplied();
    seconds(8.1f);
    EXPECT_EQ(scene(), "Levelselection");
    EXPECT_EQ(engine_.loadsApplied(), loads + 1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickMission1", "ClickMission2"}));
}

TEST_F(MissionSelectionTest, AMissingOverlayIsLoggedAndTheModeStillOpens) {
    screen_->loading = nullptr;
    screen_->mission(0);
    seconds(8.1f);
    EXPECT_EQ(scene(), "Levelselection 1");
    // The list must match exactly: the missing overlay gives one error and nothing else in the
    // press fails.
    EXPECT_EQ(errors(), std::vector<std::string>{"MissionSelection.loading is not set"});
}

} // namespace
} // namespace wp

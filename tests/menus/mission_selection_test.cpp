// The mode screen: each mode button's scene after 8 s, the host messages, Back at once, and two
// mode presses within the wait.
#include "menus/mission_selection.h"
#include "tests/menus/menu_fixture.h"

namespace wp {
namespace {

class MissionSelectionTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        builders["Missions"] = [this](Scene& s) {
            screen = &s.create("MissionSelection").addComponent<MissionSelection>();
            overlay = &test::hidden(s, "Loading");
            screen->loading = overlay;
        };
        run("Missions");
    }

    MissionSelection* screen = nullptr;
    GameObject* overlay = nullptr;
};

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
        engine.loadScene("Missions");
        engine.tick(test::frame);
        const std::size_t before = sent().size();
        ASSERT_TRUE(invokeByName(*screen, c.operation, 3)); // the argument is ignored
        EXPECT_TRUE(overlay->activeSelf());
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sent().back(), c.message);
        seconds(7.9f);
        EXPECT_EQ(scene(), "Missions");
        seconds(0.2f);
        EXPECT_EQ(scene(), c.scene);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(MissionSelectionTest, TheWaitStandsStillWhileTheClockIsFrozen) {
    engine.time().timeScale = 0;
    screen->mission(0);
    seconds(20);
    EXPECT_EQ(scene(), "Missions");
    engine.time().timeScale = 1;
    seconds(8.1f);
    EXPECT_EQ(scene(), "Levelselection 1");
}

TEST_F(MissionSelectionTest, BackDuringTheWaitLeavesAtOnceAndNoLevelScreenFollows) {
    screen->mission1(0);
    seconds(3);
    screen->Back_to_mainmenu();
    engine.tick(test::frame);
    EXPECT_EQ(scene(), "Main Menu");
    seconds(10);
    EXPECT_EQ(scene(), "Main Menu");
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickMission1", "ClickBackToMainMenuBtn"}));
}

TEST_F(MissionSelectionTest, TwoModePressesSendBothMessagesAndTheFirstLoadWins) {
    screen->mission2(0);
    seconds(2);
    screen->mission(0);
    seconds(6.1f);
    EXPECT_EQ(scene(), "Levelselection 2");
    seconds(3);
    EXPECT_EQ(scene(), "Levelselection 2");
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickMission2", "ClickMission0"}));
    EXPECT_EQ(engine.loadsApplied(), 3u); // Start, Missions, Levelselection 2: one load only
}

TEST_F(MissionSelectionTest, TwoPressesInOneFrameLoadOnlyTheFirstPressedScreen) {
    screen->mission1(0);
    screen->mission2(0);
    const std::uint64_t loads = engine.loadsApplied();
    seconds(8.1f);
    EXPECT_EQ(scene(), "Levelselection");
    EXPECT_EQ(engine.loadsApplied(), loads + 1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickMission1", "ClickMission2"}));
}

TEST_F(MissionSelectionTest, AMissingOverlayIsLoggedAndTheModeStillOpens) {
    screen->loading = nullptr;
    screen->mission(0);
    seconds(8.1f);
    EXPECT_EQ(scene(), "Levelselection 1");
    EXPECT_EQ(errors(), std::vector<std::string>{"MissionSelection.loading is not set"});
}

} // namespace
} // namespace wp

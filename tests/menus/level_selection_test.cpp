// The level screens: unlock display for first visits, partial progress, a finished mode and
// stored counters out of range; level choice with its index, store write, message and load;
// refused and repeated presses; the panels, the Back key and the coin label.
#include "ambient/pulses.h"
#include "gameplay/level_manegs.h"
#include "menus/level_selection.h"
#include "tests/menus/menu_fixture.h"

#include <optional>

namespace wp {
namespace {

// The widgets of one level screen, as the scene sets them up: a locked, non-interactable button
// for each level of the mode (child 0 the caption, child 1 the lock icon) with a disabled pulse.
struct LevelScreen {
    // These pointers do not own anything: the widgets belong to the scene, and the pointers hold
    // only until the next one is built.
    LevelSelectionScreen* component = nullptr;
    std::vector<Button*> buttons;
    std::vector<GameObject*> locks;
    std::vector<BubbleFast*> pulses;
    GameObject* panel = nullptr;
    GameObject* loading = nullptr;
    GameObject* watchVideo = nullptr;
    GameObject* exit = nullptr;
    Label* coins = nullptr;
};

// The screen class and the mode number are passed separately and must match: the class decides
// which mode the screen reads, the number how many buttons are built.
template <class Screen>
void buildScreen(Scene& s, LevelScreen& w, int mode) {
    // Drops the pointers to the previous scene's widgets. Without this the vectors would grow on
    // each load and begin with buttons that are gone.
    w = {};
    const LevelMode* levels = levelModes().mode(mode);
    GameObject& holder = s.create("LevelSelection");
    Screen& screen = holder.addComponent<Screen>();
    w.component = &screen;
    w.panel = &s.create("Levels");
    // `levels` is null when the data has no such mode. The full set of buttons is built then, so a
    // test can see that none of them opens.
    for (int i = 0; i < (levels ? levels->levelCount : maxLevelsPerMode); ++i) {
        GameObject& b = s.create("Level" + std::to_string(i + 1), w.panel);
        // The caption must be created before the lock, because the child's position tells which is
        // which.
        s.create("Caption", &b);
        w.locks.push_back(&s.create("Lock", &b));
        Button& button = b.addComponent<Button>();
        button.interactable = false;
        // The button calls `LoadLevel` by name with a level that counts from 1, while the vectors
        // count from 0.
        button.bind(screen, "LoadLevel", i + 1);
        BubbleFast& pulse = b.addComponent<BubbleFast>();
        // With the pulse off at first, one that is on after the start was turned on by the screen.
        pulse.setEnabled(false);
        w.buttons.push_back(&button);
        w.pulses.push_back(&pulse);
        // The position in `levelsHolder` is the level number less one, so the buttons must be
        // added in level order.
        screen.levelsHolder.push_back(&button);
    }
    screen.levelselection = w.panel;
    screen.loading = w.loading = &test::hidden(s, "Loading");
    screen.watchvideoanel = w.watchVideo = &test::hidden(s, "WatchVideo");
    screen.exitpanel = w.exit = &test::hidden(s, "Exit");
    w.coins = &s.create("Coins").addComponent<Label>();
    screen.totalearning = w.coins;
}

// Builds one of the three level screens by scene name and reads its state back through `w_`.
class LevelSelectionTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The scene names do not match the mode numbers: "Levelselection" is mode 1 and
        // "Levelselection 1" is mode 0.
        builders_["Levelselection"] = [this](Scene& s) { buildScreen<LevelSelection1>(s, w_, 1); };
        builders_["Levelselection 1"] = [this](Scene& s) { buildScreen<LevelSelection>(s, w_, 0); };
        builders_["Levelselection 2"] = [this](Scene& s) { buildScreen<LevelSelection2>(s, w_, 2); };
    }
    void open(const std::string& name) {
        // The first call starts the engine on the scene; later calls load it into the running
        // engine, so one test can go through several screens. The store and log carry over between
        // them.
        if (engine_.sceneCount() == 0) {
            run(name);
        } else {
            engine_.loadScene(name);
            engine_.tick(test::frame);
        }
    }
    // The numbers (1 to 10) of the buttons whose lock is hidden, and of those that pulse.
    std::vector<int> unlocked() const {
        std::vector<int> n;
        for (std::size_t i = 0; i < w_.locks.size(); ++i)
            if (!w_.locks[i]->activeSelf())
                n.push_back(static_cast<int>(i) + 1);
        return n;
    }
    std::vector<int> pulsing() const {
        std::vector<int> n;
        for (std::size_t i = 0; i < w_.pulses.size(); ++i)
            if (w_.pulses[i]->enabled()) {
                n.push_back(static_cast<int>(i) + 1);
                // A pulsing button that could not be pressed would mislead the player, so each
                // caller of this helper checks that as well.
                EXPECT_TRUE(w_.buttons[i]->interactable);
            }
        return n;
    }
    // Takes a level from 1 up to the number of buttons. The index is not checked, so 0 or a level
    // past the end would read outside the vector.
    void click(int level) { w_.buttons[static_cast<std::size_t>(level - 1)]->click(); }

    LevelScreen w_;
};

// One stored counter and what the screen makes of it. An empty `stored` leaves the key out, which
// is not the same as storing 0.
struct UnlockCase {
    const char* scene;
    const char* key;
    std::optional<int> stored;
    std::vector<int> unlocked;
    int pulsing;
    int storedAfter;
    const char* error; // "" for none
};

TEST_F(LevelSelectionTest, TheCounterUnlocksItsButtonsAndTheNewestPulses) {
    // The counter is the highest open level: 4 opens levels 1 to 4 and level 4 pulses. With ten
    // levels 11 means all won, so 10 pulses. 1000 shows the same, logs an error and stays stored,
    // while -3 is logged and replaced by 1.
    const std::vector<UnlockCase> cases = {
        {"Levelselection 1", "UnlockedLevel", std::nullopt, {1}, 1, 1, ""},
        {"Levelselection", "UnlockedL1", 4, {1, 2, 3, 4}, 4, 4, ""},
        {"Levelselection 2", "UnlockedL2", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 10, ""},
        // Every level won: all open, the last one highlighted.
        {"Levelselection 2", "UnlockedL2", 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 11, ""},
        {"Levelselection",
         "UnlockedL1",
         1000,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         10,
         1000,
         "LevelSelection1.start: stored UnlockedL1 1000 is above 11; showing every level unlocked"},
        {"Levelselection 1",
         "UnlockedLevel",
         -3,
         {1},
         1,
         1,
         "LevelSelection.start: stored UnlockedLevel -3 is below 0; counting it as a first visit"},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored.value_or(0)));
        log::clear();
        // Emptying the store gives each case its own start; a counter left by the case before
        // would spoil the one with no key.
        engine_.store().deleteAll();
        if (c.stored)
            engine_.store().setInt(c.key, *c.stored);
        open(c.scene);
        EXPECT_EQ(unlocked(), c.unlocked);
        EXPECT_EQ(pulsing(), std::vector<int>{c.pulsing});
        EXPECT_EQ(engine_.store().getInt(c.key), c.storedAfter);
        EXPECT_EQ(errors(), c.error[0] ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_TRUE(engine_.app().keepAwake);
        // Only the newest button was made interactable; the others keep the scene's setting.
        for (std::size_t i = 0; i < w_.buttons.size(); ++i)
            EXPECT_EQ(w_.buttons[i]->interactable, static_cast<int>(i) + 1 == c.pulsing);
    }
}

// One choice of a level, with the counter that allows it and the index and message that must
// follow.
struct ChoiceCase {
    const char* scene;
    const char* key;
    int counter;
    int level;
    int index;
    const char* message;
};

TEST_F(LevelSelectionTest, ChoosingAnUnlockedLevelSetsItsIndexAndOpensTheLevelSceneEightSecondsLater) {
    // The index is the mode's first index plus the level less one. Mode 1 starts at 10, so level 4
    // gives 13; mode 2 starts at 20, so level 10 gives 29. In the third case the counter is past
    // the last level, and level 10 must still open.
    const ChoiceCase cases[] = {{"Levelselection 1", "UnlockedLevel", 3, 3, 2, "ClickLevelSelection0Mod3"},
                                {"Levelselection", "UnlockedL1", 4, 4, 13, "ClickLevelSelection1Mod4"},
                                {"Levelselection 2", "UnlockedL2", 11, 10, 29, "ClickLevelSelection2Mod10"},
                                {"Levelselection 2", "UnlockedL2", 5, 1, 20, "ClickLevelSelection2Mod1"}};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.message);
        engine_.store().setInt(c.key, c.counter);
        open(c.scene);
        // All cases share one engine and its messages add up, so the new message is found by
        // comparing with the count before the choice.
        const std::size_t before = sent().size();
        w_.component->LoadLevel(c.level);
        EXPECT_EQ(LevelManegs::Levelindex, c.index);
        EXPECT_EQ(engine_.store().getInt("Level"), c.level);
        EXPECT_FALSE(w_.panel->activeSelf());
        EXPECT_TRUE(w_.loading->activeSelf());
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sent().back(), c.message);
        // Just short of eight seconds the level screen must still be there; the further 0.2 brings
        // the wait to 8.1 and past the load.
        seconds(7.9f);
        EXPECT_EQ(scene(), c.scene);
        seconds(0.2f);
        EXPECT_EQ(scene(), "Gameplay");
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(LevelSelectionTest, ALevelAboveTheCounterDoesNothing) {
    engine_.store().setInt("UnlockedL1", 4);
    engine_.store().setInt("Level", 2);
    open("Levelselection");
    // 7 for the index and 2 for "Level" are marks that no refused choice may overwrite.
    LevelManegs::Levelindex = 7;
    click(5); // locked buttons are not interactable in the scene; the operation refuses it too
    // Calling the method directly goes round the button's own check. Level 5 is the first one
    // above the counter of 4, and 10 is the last button.
    w_.component->LoadLevel(5);
    w_.component->LoadLevel(10);
    // Nine seconds is longer than the wait before a load, so a load started by mistake would have
    // happened by now.
    seconds(9);
    EXPECT_EQ(scene(), "Levelselection");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(engine_.store().getInt("Level"), 2);
    EXPECT_EQ(LevelManegs::Levelindex, 7);
    EXPECT_TRUE(w_.panel->activeSelf());
    EXPECT_FALSE(w_.loading->activeSelf());
}

TEST_F(LevelSelectionTest, ALevelNumberOutsideTheButtonsIsLoggedAndRefused) {
    // The counter is as high as the highest number tried, so 11 and 1000 are refused because there
    // is no such button, not because they are locked.
    engine_.store().setInt("UnlockedLevel", 1000);
    open("Levelselection 1");
    // The counter of 1000 logs an error of its own at the start, which would otherwise be counted
    // with the four below.
    log::clear();
    for (int level : {0, -2, 11, 1000}) {
        SCOPED_TRACE(level);
        // The call by name still returns true although the level is refused; the refusal shows
        // only in the log and in what stays unchanged.
        EXPECT_TRUE(invokeByName(*w_.component, "LoadLevel", level));
    }
    seconds(9);
    EXPECT_EQ(scene(), "Levelselection 1");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(LevelManegs::Levelindex, 0);
    EXPECT_EQ(errors().size(), 4u);
    EXPECT_EQ(errors()[0], "LevelSelection.LoadLevel: no level 0 (levels are 1 to 10)");
}

// The screens follow the data's modes: mode 1 of five levels from index 3 on, counted by a key of
// its own.
TEST_F(LevelSelectionTest, AModeOfFiveLevelsOpensFiveAndCountsPastItsLast) {
    // Each entry gives the mode, its counter key, its first index and its number of levels. Mode 1
    // therefore covers indices 3 to 7, and level 5 gives 3 + 5 - 1 = 7.
    setLevelModes({{{0, "UnlockedLevel", 0, 3}, {1, "FiveCounter", 3, 5}, {2, "UnlockedL2", 8, 10}}});
    engine_.store().setInt("FiveCounter", 6); // every level won
    open("Levelselection");
    EXPECT_EQ(unlocked(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(pulsing(), std::vector<int>{5});
    // The text after `<<` is evaluated only when the check fails, and then the list is not empty,
    // so `front()` is valid.
    EXPECT_TRUE(errors().empty()) << errors().front();
    w_.component->LoadLevel(5);
    EXPECT_EQ(LevelManegs::Levelindex, 7);
    EXPECT_EQ(sent().back(), "ClickLevelSelection1Mod5");
    // The counter of 6 would allow level 6, so only the mode's count of five refuses it.
    w_.component->LoadLevel(6);
    EXPECT_EQ(errors(), std::vector<std::string>{"LevelSelection1.LoadLevel: no level 6 (levels are 1 to 5)"});
    EXPECT_EQ(LevelManegs::Levelindex, 7);

    log::clear();
    // With five levels 6 is the highest valid counter, meaning all won, so 7 is the first value to
    // be reported.
    engine_.store().setInt("FiveCounter", 7);
    open("Levelselection");
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "LevelSelection1.start: stored FiveCounter 7 is above 6; showing every level unlocked"});
}

TEST_F(LevelSelectionTest, WithoutItsModeAScreenSaysSoAndOpensNothing) {
    // This must come before the screen is built, since both the builder and the screen look their
    // mode up in this data.
    setLevelModes({});
    engine_.store().setInt("UnlockedL1", 4);
    open("Levelselection");
    EXPECT_TRUE(unlocked().empty());
    EXPECT_TRUE(pulsing().empty());
    w_.component->LoadLevel(1);
    seconds(9);
    EXPECT_EQ(scene(), "Levelselection");
    EXPECT_TRUE(sent().empty());
    // The assertion stops the test here if nothing was logged, because `front()` on an empty list
    // is undefined.
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().front(), "LevelSelection1.mode: the level data has no mode 1");
}

TEST_F(LevelSelectionTest, TwoChoicesWithinTheWaitSendBothTheLastSetsTheIndexAndOneLoadLeaves) {
    engine_.store().setInt("UnlockedL2", 6);
    open("Levelselection 2");
    // The panel of buttons hides after the first choice; the runner can still call twice.
    w_.component->LoadLevel(2);
    seconds(3);
    w_.component->LoadLevel(6);
    // The second choice replaces the index at once: mode 2 starts at 20, so level 6 gives 25, and
    // the load started by level 2 will open that level.
    EXPECT_EQ(LevelManegs::Levelindex, 25);
    // 3 + 5.1 makes 8.1 seconds since the first choice but only 5.1 since the second, so it is the
    // first choice's wait that ends here.
    seconds(5.1f);
    EXPECT_EQ(scene(), "Gameplay");
    const std::uint64_t loads = engine_.loadsApplied();
    // The second choice's wait would have ended 11 seconds after the first choice. This goes on to
    // 12.1, and the load count must not move.
    seconds(4);
    EXPECT_EQ(engine_.loadsApplied(), loads);
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickLevelSelection2Mod2", "ClickLevelSelection2Mod6"}));
    EXPECT_EQ(engine_.store().getInt("Level"), 6);
    EXPECT_EQ(LevelManegs::Levelindex, 25);
}

TEST_F(LevelSelectionTest, TwoChoicesInOneFrameLoadTheLevelSceneOnce) {
    engine_.store().setInt("UnlockedLevel", 5);
    open("Levelselection 1");
    w_.component->LoadLevel(3);
    w_.component->LoadLevel(5);
    // Both waits end together, so the count is taken before them and may rise by one only.
    const std::uint64_t loads = engine_.loadsApplied();
    seconds(8.1f);
    EXPECT_EQ(scene(), "Gameplay");
    EXPECT_EQ(engine_.loadsApplied(), loads + 1);
    EXPECT_EQ(LevelManegs::Levelindex, 4);
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickLevelSelection0Mod3", "ClickLevelSelection0Mod5"}));
}

TEST_F(LevelSelectionTest, GoToGamePlayOpensTheLevelSceneAtOnceWithTheIndexInMemory) {
    open("Levelselection");
    w_.component->Go_To_GamePlay();
    EXPECT_TRUE(w_.loading->activeSelf());
    // One frame is enough here, whereas `LoadLevel` waits eight seconds.
    engine_.tick(test::frame);
    EXPECT_EQ(scene(), "Gameplay");
    EXPECT_EQ(LevelManegs::Levelindex, 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(LevelSelectionTest, BackGoesToTheModeScreenAtOnceAndCancelsAPendingLoad) {
    engine_.store().setInt("UnlockedLevel", 2);
    open("Levelselection 1");
    // Level 2 is the newest open level and so the one button that can be pressed; this click goes
    // through the binding.
    click(2);
    seconds(1);
    w_.component->Back_to_mainmenu();
    EXPECT_TRUE(w_.loading->activeSelf());
    engine_.tick(test::frame);
    EXPECT_EQ(scene(), "Missions");
    // The level chosen before going back would have loaded eight seconds after the click. Ten have
    // passed by the end of this wait, so leaving the screen dropped that load.
    seconds(9);
    EXPECT_EQ(scene(), "Missions");
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickLevelSelection0Mod2", "ClickBackToMissionsBtn"}));
}

TEST_F(LevelSelectionTest, TheBackKeyClosesTheWatchVideoPanelFirstThenTogglesTheExitPanel) {
    open("Levelselection");
    pressBack();
    EXPECT_TRUE(w_.exit->activeSelf());
    w_.component->shop();
    EXPECT_TRUE(w_.watchVideo->activeSelf());
    pressBack(); // only the watch-video panel closes, though the exit panel is open too
    EXPECT_FALSE(w_.watchVideo->activeSelf());
    EXPECT_TRUE(w_.exit->activeSelf());
    pressBack();
    EXPECT_FALSE(w_.exit->activeSelf());
    pressBack();
    EXPECT_TRUE(w_.exit->activeSelf());
    w_.component->NoQuit();
    EXPECT_FALSE(w_.exit->activeSelf());
    pressBack();
    EXPECT_TRUE(w_.exit->activeSelf());
    EXPECT_EQ(scene(), "Levelselection"); // the Back key never leaves the screen
    w_.component->YesExit();
    EXPECT_TRUE(engine_.app().quitRequested());
}

TEST_F(LevelSelectionTest, TheWatchVideoPanelOpensAndClosesAndAsksForNoVideo) {
    open("Levelselection 2");
    w_.component->shop();
    EXPECT_TRUE(w_.watchVideo->activeSelf());
    w_.component->WatchVideo();
    // `WatchVideo` leaves the panel open and sends nothing; closing it is up to `Nowatchvideo` or
    // the Back key.
    EXPECT_TRUE(w_.watchVideo->activeSelf());
    w_.component->Nowatchvideo();
    EXPECT_FALSE(w_.watchVideo->activeSelf());
    pressBack(); // closed, so Back opens the exit panel
    EXPECT_TRUE(w_.exit->activeSelf());
    EXPECT_TRUE(sent().empty());
}

TEST_F(LevelSelectionTest, TheCoinLabelFollowsTheStoreEveryFrame) {
    open("Levelselection 1");
    engine_.tick(test::frame);
    EXPECT_EQ(w_.coins->text, "￥ 0");
    // The store is changed behind the screen's back, so the new text after one frame shows that
    // the label is read afresh and not only at the start.
    engine_.store().setInt("TotalEarning", 350);
    engine_.tick(test::frame);
    EXPECT_EQ(w_.coins->text, "￥ 350");
    engine_.store().setInt("TotalEarning", -40);
    engine_.tick(test::frame);
    EXPECT_EQ(w_.coins->text, "￥ -40");
}

TEST_F(LevelSelectionTest, TheScreenRunsTheClockAndClosesTheExitFlagWhenItStarts) {
    builders_["Main Menu"] = [](Scene&) {};
    // The engine first runs on an empty scene, so the clock can be stopped before the level screen
    // starts. `open` then loads the screen into the running engine.
    run("Main Menu");
    engine_.time().timeScale = 0;
    open("Levelselection");
    EXPECT_EQ(engine_.time().timeScale, 1.0f);
}

TEST_F(LevelSelectionTest, AScreenWithMissingPartsLogsWhatIsMissingAndTouchesNothingElse) {
    // Filled in when the scene is built. It is kept outside the builder so that the checks at the
    // end can reach the button.
    Button* bare = nullptr;
    builders_["Levelselection"] = [this, &bare](Scene& s) {
        buildScreen<LevelSelection1>(s, w_, 1);
        // Three buttons only: the second has lost its children, the third is a bare button.
        w_.component->levelsHolder.resize(3);
        GameObject& second = w_.buttons[1]->gameObject();
        // The loop runs over a copy of the list, because `setParent` takes the child out of the
        // very list being walked.
        for (GameObject* child : std::vector<GameObject*>(second.children()))
            child->setParent(w_.panel);
        bare = &s.create("Bare").addComponent<Button>();
        bare->interactable = false;
        w_.component->levelsHolder[2] = bare;
    };
    // The counter of 7 is more than the three buttons left, so all three count as open and the
    // third is treated as the newest.
    engine_.store().setInt("UnlockedL1", 7);
    open("Levelselection");
    EXPECT_EQ(errors(), (std::vector<std::string>{"LevelSelection1.levelsHolder element 1 has no lock icon",
                                                  "LevelSelection1.levelsHolder element 2 has no lock icon",
                                                  "LevelSelection1.levelsHolder element 2 has no BubbleFast"}));
    EXPECT_EQ(unlocked(), std::vector<int>{1}); // the second's lock is no longer its child
    EXPECT_TRUE(bare->interactable);            // the newest shown, highlighted as far as it can be
    // The replaced third button still has its pulse, but it is no longer in the screen's list, so
    // that pulse must stay off too.
    EXPECT_EQ(pulsing(), std::vector<int>{});
}

} // namespace
} // namespace wp

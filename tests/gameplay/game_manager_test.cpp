// The level flow: the opening panel, start, pause, the three outcomes, coins and unlock
// counters, Next/Restart/Main menu, the host messages of a whole level and the intro sequence.
#include "tests/gameplay/level_fixture.h"

#include <optional>

namespace wp {
namespace {

using test::frame;
using test::LevelTest;

// Plays the level flow through the manager's own calls and checks panels, controls, clock, sounds,
// stored counters and host messages after each. openLevel builds the Gameplay scene for an index
// and fills level_; a rebuild by Next or Restart fills it again, so pointers taken from it earlier
// are stale afterwards. seconds() runs frames whether or not the game clock does, which is how the
// tests tell delays that a pause holds back. Levelindex is shared static state that the manager
// reads at the moment of the call, so some tests set it by hand.
TEST_F(LevelTest, TheLevelOpensOnTheMissionPanelOverAFrozenClock) {
    openLevel(4);
    EXPECT_FALSE(clockRuns());
    EXPECT_TRUE(level_.mission->activeSelf());
    for (GameObject* c : level_.controls)
        EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(sent(), std::vector<std::string>{"OpenMissionDescriptionPanel"});
    // Frames pass but game time does not: the timer keeps its full 300 s, shown as 05:00.
    seconds(5);
    EXPECT_EQ(level_.timer->timeToCompleteLevel, 300.0f);
    EXPECT_EQ(level_.timeLabel->text, "05:00");

    level_.manager->OnMissionStart();
    EXPECT_TRUE(clockRuns());
    EXPECT_FALSE(level_.mission->activeSelf());
    EXPECT_TRUE(level_.actionCam->activeSelf());
    for (GameObject* c : level_.controls)
        EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(oneShots(), std::vector<std::string>{"click"});
    EXPECT_EQ(sent().back(), "CloseMissionDescriptionPanel");
    seconds(1);
    EXPECT_NEAR(level_.timer->timeToCompleteLevel, 299.0f, 1e-3f);
}

TEST_F(LevelTest, PauseAndResumeSwapThePanelAndTheControls) {
    openLevel(0);
    level_.manager->OnMissionStart();
    level_.manager->OnPause();
    EXPECT_FALSE(clockRuns());
    EXPECT_TRUE(level_.paused->activeSelf());
    for (GameObject* c : level_.controls)
        EXPECT_FALSE(c->activeSelf());
    level_.manager->OnResume();
    EXPECT_TRUE(clockRuns());
    EXPECT_FALSE(level_.paused->activeSelf());
    for (GameObject* c : level_.controls)
        EXPECT_TRUE(c->activeSelf());
    // One click each for start, pause and resume.
    EXPECT_EQ(oneShots(), (std::vector<std::string>{"click", "click", "click"}));
    EXPECT_EQ(sent(), (std::vector<std::string>{"OpenMissionDescriptionPanel", "CloseMissionDescriptionPanel",
                                                "OpenpausePanel", "ClosepausePanel"}));
}

struct Bookkeeping {
    int levelIndex;
    const char* key;           // the counter looked at (null: none)
    std::optional<int> before; // empty: key missing
    int after;
};

// A win raises its mode's counter only if the counter equals the level's number within the mode.
// Index 12 is level 3 of the mode that starts at 10: a counter of 3 becomes 4, while 6 (already
// further) and 2 (not there yet) stay. A missing key reads as 0, which matches no level. Indices
// 30 and -1 belong to no mode, so no counter moves, but the coins are still paid.
TEST_F(LevelTest, WinningPaysCoinsAndRaisesOnlyTheNewestUnlockedCounter) {
    const std::vector<Bookkeeping> cases = {
        {0, "UnlockedLevel", 1, 2},
        {0, "UnlockedLevel", 4, 4},
        {9, "UnlockedLevel", 10, 11},
        {12, "UnlockedL1", 3, 4},
        {12, "UnlockedL1", 6, 6},
        {12, "UnlockedL1", 2, 2},
        {10, "UnlockedL1", std::nullopt, 0},
        {29, "UnlockedL2", 10, 11},
        {20, "UnlockedL2", 1, 2},
        {30, nullptr, std::nullopt, 0},
        {-1, nullptr, std::nullopt, 0},
    };
    for (const Bookkeeping& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        openLevel(0);
        // Clears what the case before left behind; otherwise the case with a missing key would
        // find one.
        store().deleteAll();
        store().setInt("TotalEarning", 250);
        const char* keys[] = {"UnlockedLevel", "UnlockedL1", "UnlockedL2"};
        for (const char* k : keys) {
            if (!c.key || std::string(k) != c.key)
                store().setInt(k, 7); // the other modes' counters must not move
            else if (c.before)
                store().setInt(k, *c.before);
        }
        // Set after openLevel, which sets the index itself. The scene stays that of level 0, so
        // indices without a level can be tried too.
        LevelManegs::Levelindex = c.levelIndex;
        level_.manager->OnSucess();
        // A win pays 100 on top of the 250, whatever the index.
        EXPECT_EQ(store().getInt("TotalEarning"), 350);
        for (const char* k : keys)
            EXPECT_EQ(store().getInt(k), c.key && std::string(k) == c.key ? c.after : 7) << k;
    }
}

// The win credit and Next follow the data's modes: here 25 levels, mode 1 of five from index 10
// counted by a key of its own.
TEST_F(LevelTest, WinsAndNextFollowTheModesOfTheData) {
    openLevel(0);
    // Modes of 10, 5 and 10 levels: indices 0 to 9, 10 to 14 and 15 to 24. Index 14 is thus level
    // 14 - 10 + 1 = 5 of mode 1, which matches its counter of 5.
    setLevelModes({{{0, "UnlockedLevel", 0, 10}, {1, "FiveCounter", 10, 5}, {2, "UnlockedL2", 15, 10}}});
    store().setInt("FiveCounter", 5);
    store().setInt("UnlockedL2", 1);
    LevelManegs::Levelindex = 14; // mode 1's level 5
    level_.manager->OnSucess();
    EXPECT_EQ(store().getInt("FiveCounter"), 6);
    EXPECT_EQ(store().getInt("UnlockedL1"), 0) << "not the shipped key";
    EXPECT_EQ(store().getInt("UnlockedL2"), 1);
    // One step across a mode border, one within a mode, and one from the last of the 25 levels
    // back to 0.
    for (const auto& [from, to] : {std::pair{14, 15}, std::pair{23, 24}, std::pair{24, 0}}) {
        SCOPED_TRACE(from);
        LevelManegs::Levelindex = from;
        level_.manager->OnNext();
        EXPECT_EQ(LevelManegs::Levelindex, to);
        // OnNext only requests the load. The frames let the new scene replace the old one, so that
        // level_.manager is the new manager in the next round.
        frames(2);
    }
}

TEST_F(LevelTest, TheFirstWinOfAFreshModeFromZeroCoins) {
    openLevel(0);
    // Only the unlock counter is set; the missing coin balance counts as 0.
    store().setInt("UnlockedLevel", 1);
    level_.manager->OnSucess();
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
    EXPECT_EQ(store().getInt("UnlockedLevel"), 2);
}

TEST_F(LevelTest, CoinsStopAtTheLargestBalanceInsteadOfWrapping) {
    openLevel(0);
    // Adding 100 would pass the largest 32-bit int by 53, so the balance stops at 2147483647.
    store().setInt("TotalEarning", 2147483600);
    level_.manager->OnSucess();
    EXPECT_EQ(store().getInt("TotalEarning"), 2147483647);
}

TEST_F(LevelTest, SuccessShowsItsPanelFreezesTheClockAndReportsGameWin) {
    openLevel(3);
    level_.manager->OnMissionStart();
    // Leaves only the lines logged from here on for the exact comparison at the end.
    log::clear();
    level_.manager->OnSucessAfter(3);
    // The panel is due at 3 s: still hidden at 2.9 s, shown at 3.1 s.
    seconds(2.9f);
    EXPECT_FALSE(level_.success->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level_.success->activeSelf());
    EXPECT_FALSE(clockRuns());
    for (GameObject* c : level_.controls)
        EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(oneShots().back(), "win");
    EXPECT_EQ(sent().back(), "ClickGameWin");
    EXPECT_EQ(logTexts(), std::vector<std::string>{"info: sucess"});
}

TEST_F(LevelTest, FailureAndTimeUpShowTheirPanelsWithTheFailSound) {
    openLevel(3);
    level_.manager->OnMissionStart();
    log::clear();
    level_.manager->OnFailedAfter(3);
    seconds(3.1f);
    EXPECT_TRUE(level_.failed->activeSelf());
    EXPECT_FALSE(clockRuns());
    EXPECT_EQ(oneShots().back(), "lose");
    EXPECT_EQ(sent().back(), "ClickGameFail");
    EXPECT_EQ(logTexts(), std::vector<std::string>{"info: fail"});

    // Called directly, as the clock is already stopped. It does not check for an earlier outcome,
    // so a second ClickGameFail goes out.
    level_.manager->OnTimesup();
    EXPECT_TRUE(level_.timeUp->activeSelf());
    EXPECT_EQ(sentCount("ClickGameFail"), 2u);
}

TEST_F(LevelTest, APausePostponesADelayedSuccess) {
    openLevel(0);
    level_.manager->OnMissionStart();
    for (int i = 0; i < 3; ++i)
        level_.handler->EnemyKilled(); // the last objective is done: success in 3 s
    seconds(1);
    level_.manager->OnPause();
    // The delay counts game time, so these 10 s add nothing: 1 + 1.9 = 2.9 s have counted at the
    // first check and 3.1 s at the second.
    seconds(10);
    level_.manager->OnResume();
    seconds(1.9f);
    EXPECT_FALSE(level_.success->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level_.success->activeSelf());
}

TEST_F(LevelTest, ATimeUpDuringAPendingFailureIsTheOnlyOutcome) {
    openLevel(0);
    level_.manager->OnMissionStart();
    // The timer runs out after 1 s, before the failure due at 3 s. Time up stops the clock, so the
    // failure's remaining 2 s do not pass, however long the test waits.
    level_.timer->timeToCompleteLevel = 1.0f;
    level_.manager->OnFailedAfter(3);
    seconds(1.5f);
    EXPECT_TRUE(level_.timeUp->activeSelf());
    EXPECT_FALSE(clockRuns());
    seconds(10);
    EXPECT_FALSE(level_.failed->activeSelf());
    EXPECT_FALSE(logged("info: fail"));
    EXPECT_EQ(sentCount("ClickGameFail"), 1u);
}

struct NextCase {
    int from, to;
};

// The index grows by one across the borders at 10 and 20. The last level, 29, wraps to 0, and so
// does 35, which lies past the end.
TEST_F(LevelTest, NextAdvancesTheIndexAcrossModesAndWrapsAfterTheLast) {
    const std::vector<NextCase> cases = {{0, 1}, {9, 10}, {19, 20}, {28, 29}, {29, 0}, {35, 0}};
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.from);
        openLevel(c.from);
        // A Ref turns empty when its object is destroyed, which a raw pointer could not show.
        // level_.manager itself is set anew by the rebuild.
        Ref<GameManager> old(level_.manager);
        level_.manager->OnNext();
        EXPECT_EQ(LevelManegs::Levelindex, c.to);
        EXPECT_EQ(sent().back(), "ClickOnNextBtn"); // sent in the same call, after the load request
        // OnNext lets the clock run again at once; the new scene's mission panel then stops it, as
        // checked below.
        EXPECT_TRUE(clockRuns());
        frames(2);
        EXPECT_FALSE(old); // the scene was built again
        EXPECT_EQ(engine_.activeSceneName(), "Gameplay");
        EXPECT_TRUE(level_.mission->activeSelf());
        EXPECT_FALSE(clockRuns());
        EXPECT_EQ(sent().back(), "OpenMissionDescriptionPanel");
    }
}

TEST_F(LevelTest, RestartReopensTheSameLevelAndMainMenuGoesToTheFirstScene) {
    openLevel(17);
    Ref<GameManager> old(level_.manager);
    level_.manager->OnRestart();
    EXPECT_EQ(sent().back(), "ClickOnRestartBtn");
    frames(2);
    EXPECT_FALSE(old);
    // The rebuilt scene's manager has taken over as the live instance.
    EXPECT_EQ(GameManager::instance.get(), level_.manager);
    EXPECT_EQ(LevelManegs::Levelindex, 17);
    EXPECT_EQ(level_.missionText->text, "前进并摧毁敌人.");

    level_.manager->OnMainMenu();
    EXPECT_EQ(sent().back(), "ClickOnMainMenuBtn");
    EXPECT_TRUE(clockRuns());
    frames(1);
    EXPECT_EQ(engine_.activeSceneName(), "Start");
    EXPECT_FALSE(GameManager::instance);
    // No delayed call outlives the level scene, where it would act on objects that are gone.
    EXPECT_EQ(engine_.pendingInvokes(), 0u);
}

TEST_F(LevelTest, AWholeLevelReportsToTheHostInOrder) {
    openLevel(0);
    level_.manager->OnMissionStart();
    seconds(1);
    level_.manager->OnPause();
    level_.manager->OnResume();
    // Three kills complete level 0's last objective, which starts the 3 s delay to success.
    for (int i = 0; i < 3; ++i)
        level_.handler->EnemyKilled();
    seconds(3.1f);
    ASSERT_TRUE(level_.success->activeSelf());
    level_.manager->OnNext();
    frames(2);
    // The last entry comes from level 1, whose mission panel opens once the load is done.
    EXPECT_EQ(sent(), (std::vector<std::string>{"OpenMissionDescriptionPanel", "CloseMissionDescriptionPanel",
                                                "OpenpausePanel", "ClosepausePanel", "ClickGameWin", "ClickOnNextBtn",
                                                "OpenMissionDescriptionPanel"}));
    EXPECT_EQ(LevelManegs::Levelindex, 1);
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
}

struct IntroCase {
    int levelIndex;
    // The triggers the intro camera is expected to receive; empty means none.
    std::vector<std::string> triggers;
};

TEST_F(LevelTest, TheIntroSequencePlaysTheLevelsCameraTriggerThenFadesToTheMissionPanel) {
    // Indices 0 to 3 each have a trigger of their own, 4 shares Anim4 with 3, and 5 and 21 get
    // none, though the rest of the sequence still runs for them.
    const std::vector<IntroCase> cases = {{0, {"Anim1"}}, {1, {"Anim2"}}, {2, {"Anim3"}}, {3, {"Anim4"}},
                                          {4, {"Anim4"}}, {5, {}},        {21, {}}};
    for (const IntroCase& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        openLevel(c.levelIndex);
        // Starts the clock, which the sequence's waits depend on; under the opening panel it would
        // stand still.
        level_.manager->OnMissionStart();
        // Makes sure the panel is hidden, so that its return can only come from the sequence.
        level_.mission->setActive(false);
        // The routine runs up to its first wait within this call, so the camera and its trigger
        // can be checked without a frame in between.
        level_.manager->startRoutine(level_.manager->startAnimation());
        EXPECT_TRUE(level_.animCamera->activeSelf());
        EXPECT_EQ(level_.animCamera->getComponent<Animator>()->triggers, c.triggers);
        // The fade is due between 4.4 and 4.6 s and switches the intro camera off; the mission
        // panel follows within another second and stops the clock.
        seconds(4.4f);
        EXPECT_TRUE(level_.fade->getComponent<Animator>()->triggers.empty());
        seconds(0.2f);
        EXPECT_EQ(level_.fade->getComponent<Animator>()->triggers, std::vector<std::string>{"fade"});
        EXPECT_FALSE(level_.animCamera->activeSelf());
        EXPECT_FALSE(level_.mission->activeSelf());
        seconds(1.0f);
        EXPECT_TRUE(level_.mission->activeSelf());
        EXPECT_FALSE(clockRuns());
    }
}

TEST_F(LevelTest, AManagerWithNothingSetLogsWhatIsMissingAndCarriesOn) {
    customize_ = [](Scene& s, test::Level& l) {
        GameObject& bare = s.create("Bare");
        // The fixture's own manager, with its fields set, is put to sleep before the bare one is
        // added, so that the bare one becomes the live manager.
        l.manager->gameObject().setActive(false);
        l.manager = &bare.addComponent<GameManager>();
    };
    openLevel(0);
    GameManager& bare = *level_.manager;
    // Runs through start, pause, resume, all three outcomes and the intro: each logs the fields it
    // misses by name and returns instead of crashing.
    bare.OnMissionStart();
    bare.OnPause();
    bare.OnResume();
    bare.OnSucess();
    bare.OnTimesup();
    bare.OnFailed();
    bare.startRoutine(bare.startAnimation());
    EXPECT_TRUE(logged("error: GameManager.Sucesspanel is not set"));
    EXPECT_TRUE(logged("error: GameManager.pausedbt is not set"));
    EXPECT_TRUE(logged("error: GameManager: no AudioSource on Bare"));
    EXPECT_TRUE(logged("error: GameManager.AnimCamera is not set"));
    // The host still hears of the failure although the manager has no panel to show.
    EXPECT_EQ(sent().back(), "ClickGameFail");
}

} // namespace
} // namespace wp

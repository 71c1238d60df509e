// The level countdown: limits by build index, the label text, holding while the clock is frozen
// or the flag is set, and one time-up per level.
#include "tests/gameplay/level_fixture.h"

namespace wp {
namespace {

using test::LevelTest;

// The countdown is driven through whole frames, and the tests read both the remaining seconds and
// the label made from them. The limit depends on the scene's build index, so the first test builds
// its own engines and the others let the fixture open a level. A level opens with its clock
// frozen, which lets a test set the remaining time and see it formatted without losing any;
// OnMissionStart sets the clock going. The pause and time-over flags are static and shared by all
// levels, so they must be reset when a scene starts.
struct LimitCase {
    int buildIndex;
    float limit;
    const char* label;
};

TEST_F(LevelTest, TheLimitComesFromTheLevelScenesBuildIndex) {
    const std::vector<LimitCase> cases = {
        {3, 300, "05:00"}, {12, 20, "00:20"}, {2, 600, "010:00"}, {0, 1000, "016:40"}, {10, 200, "03:20"}};
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        {
            // Declared before the engine so that it is destroyed after it; the engine's data
            // directory exists for the engine's whole life.
            test::TempDir dataDir;
            Engine scoped{{.dataDir = dataDir.path()}};
            TimeController* timer = nullptr;
            // A scene's build index is its place in the order of registration, so buildIndex
            // fillers put Gameplay exactly at that index.
            for (int i = 0; i < c.buildIndex; ++i)
                scoped.registerScene("Filler" + std::to_string(i), [](Scene&) {});
            scoped.registerScene("Gameplay", [&](Scene& s) {
                GameObject& o = s.create("GameManager");
                o.addComponent<AudioSource>();
                timer = &o.addComponent<TimeController>();
                timer->timeTM = &s.create("timeTM").addComponent<Label>();
            });
            scoped.start();
            scoped.loadScene("Gameplay");
            scoped.tick(test::frame);
            // With the clock stopped, the second tick can refresh the label without taking time
            // off, which is why the limit can be compared exactly.
            scoped.time().timeScale = 0;
            scoped.tick(test::frame);
            EXPECT_EQ(timer->timeToCompleteLevel, c.limit);
            EXPECT_EQ(timer->timeTM->text, c.label);
            EXPECT_TRUE(timer->gameObject().getComponent<AudioSource>()->loop);
        }
    }
}

// The first argument picks the level, the second the scene's build index; only the latter decides
// the limit.
TEST_F(LevelTest, EveryLevelOfTheSceneGetsTheSameLimit) {
    for (int levelIndex : {0, 12, 29}) {
        openLevel(levelIndex, 12);
        EXPECT_EQ(level_.timer->timeToCompleteLevel, 20.0f);
        EXPECT_EQ(level_.timeLabel->text, "00:20");
    }
}

struct LabelCase {
    float remaining;
    const char* label;
};

// The text is a fixed 0, the unpadded minutes, then two digits of seconds: 1000 s is 16 min 40 s,
// giving 016:40. Fractions are cut, not rounded, so 59.9 shows 00:59. The largest label is 5999
// min 59 s, or 359999 s.
TEST_F(LevelTest, TheLabelShowsWholeMinutesAndSecondsClampedBeforeTheFramesStep) {
    const std::vector<LabelCase> cases = {{9.99f, "00:09"},
                                          {60, "01:00"},
                                          {0.4f, "00:00"},
                                          {65.5f, "01:05"},
                                          {59.9f, "00:59"},
                                          {600, "010:00"},
                                          {1000, "016:40"},
                                          {10, "00:10"},
                                          // set from outside: clamped to what the label can show
                                          {1e30f, "05999:59"},
                                          {-100, "00:00"},
                                          {359999.9f, "05999:59"}};
    openLevel(0);
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.remaining);
        level_.timer->timeToCompleteLevel = c.remaining;
        frames(1); // clock frozen under the mission panel
        EXPECT_EQ(level_.timeLabel->text, c.label);
        // Clamping affects the text alone; the remaining time keeps even 1e30 or -100 untouched.
        EXPECT_EQ(level_.timer->timeToCompleteLevel, c.remaining);
    }
    // With the clock running, the label is taken before this frame's step.
    level_.manager->OnMissionStart();
    // The first frame writes 01:00 and then subtracts 1/60 s; the next one formats about 59.98 and
    // shows 00:59.
    level_.timer->timeToCompleteLevel = 60;
    frames(1);
    EXPECT_EQ(level_.timeLabel->text, "01:00");
    EXPECT_LT(level_.timer->timeToCompleteLevel, 60.0f);
    frames(1);
    EXPECT_EQ(level_.timeLabel->text, "00:59");
}

TEST_F(LevelTest, TheLabelIsRestoredWhenSomethingElseWritesItWithinTheSameSecond) {
    openLevel(0);
    level_.timer->timeToCompleteLevel = 65.5f;
    frames(1);
    EXPECT_EQ(level_.timeLabel->text, "01:05");
    // The clock is frozen, so the shown second stays the same. A label refreshed only when the
    // second changes would keep the foreign text.
    level_.timeLabel->text = "written elsewhere";
    frames(1);
    EXPECT_EQ(level_.timeLabel->text, "01:05");
}

TEST_F(LevelTest, PausingHoldsTheCountdown) {
    openLevel(0);
    level_.manager->OnMissionStart();
    seconds(2);
    level_.manager->OnPause();
    const float held = level_.timer->timeToCompleteLevel;
    seconds(10);
    EXPECT_EQ(level_.timer->timeToCompleteLevel, held);
    level_.manager->OnResume();
    // The clock runs again after OnResume, so from here the flag alone must hold the countdown.
    TimeController::isGamePaused = true;
    seconds(3);
    EXPECT_EQ(level_.timer->timeToCompleteLevel, held);
    TimeController::isGamePaused = false;
    seconds(1);
    EXPECT_NEAR(level_.timer->timeToCompleteLevel, held - 1.0f, 1e-3f);
}

TEST_F(LevelTest, TimeUpIsReportedOnceAndTheLabelStaysAtZero) {
    openLevel(0);
    level_.manager->OnMissionStart();
    // About three frames' worth of time. The last step may overshoot zero by at most one frame,
    // 1/60 s or about 0.017, hence the lower bound of -0.02 below.
    level_.timer->timeToCompleteLevel = 0.05f;
    seconds(0.5f);
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_TRUE(level_.timeUp->activeSelf());
    EXPECT_FALSE(clockRuns());
    EXPECT_LT(level_.timer->timeToCompleteLevel, 0.0f);
    EXPECT_GT(level_.timer->timeToCompleteLevel, -0.02f);
    EXPECT_EQ(level_.timeLabel->text, "00:00");
    // Even with the clock running again, nothing is counted or reported any more.
    engine_.time().timeScale = 1;
    seconds(2);
    EXPECT_EQ(level_.timeLabel->text, "00:00");
    EXPECT_EQ(sentCount("ClickGameFail"), 1u);
}

TEST_F(LevelTest, TheFlagsAreClearedWhenTheNextLevelSceneStarts) {
    openLevel(0);
    // Being static, both flags would survive the reload and leave the new level stopped if its
    // start did not clear them.
    TimeController::isTimeOver = true;
    TimeController::isGamePaused = true;
    level_.manager->OnRestart();
    frames(2);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(TimeController::isGamePaused);
}

TEST_F(LevelTest, ASceneBeyondTheTableUsesTheLastLimitAndSaysSo) {
    openLevel(0, 14);
    EXPECT_TRUE(logged("error: TimeController: no time limit for build index 14; using the one of build index 12"));
    EXPECT_EQ(level_.timer->timeToCompleteLevel, 20.0f);
}

} // namespace
} // namespace wp

// The autoplay driver on the real game: it wins every level with every vehicle, with the follow
// camera showing the car all the way, stops at its time limit, presses start, refuses to run
// without a level, and plays a level the same way twice.
#include "app/runner/autoplay.h"

#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "platform/store.h"
#include "tests/app/runner/autoplay_game.h"
#include "tests/app/runner/player_in_view.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace wp {
namespace {

using test::AutoplayGame;
constexpr float frameSeconds = ScenarioRunner::frameSeconds;

// One case a vehicle and a mode, so the 120 runs spread over the test jobs.
class AutoplayWins : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(AutoplayWins, EveryLevelOfTheModeWithThisVehicle) {
    const auto [vehicle, mode] = GetParam();
    AutoplayGame game;
    for (int level = mode * 10; level < mode * 10 + 10; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level) + ", vehicle " + std::to_string(vehicle));
        game.open(level, vehicle);
        const double startedAt = game.engine->time().time;
        // Never more than a quarter of the car's outline hidden from the camera: watched with one
        // vehicle in each level, each vehicle in turn.
        int framesWatched = 0, worstHidden = 0;
        double worstAt = 0;
        const bool watched = level % 4 + 1 == vehicle;
        game.engine->app().drawn = watched; // the camera keeps the car in view for a picture
        game.play([&] {
            if (!watched)
                return;
            const auto seen = test::PlayerInView::look(*game.engine);
            if (!seen)
                return;
            ++framesWatched;
            if (seen->hidden > seen->points / 4 && seen->hidden > worstHidden) {
                worstHidden = seen->hidden;
                worstAt = game.engine->time().time - startedAt;
            }
        });
        EXPECT_TRUE(!watched || framesWatched > 60);
        EXPECT_EQ(worstHidden, 0) << worstHidden << " of 12 outline points hidden " << worstAt << " s in";
        EXPECT_TRUE(AutoplayGame::shown(game.manager().Sucesspanel));
        EXPECT_FALSE(AutoplayGame::shown(game.manager().Failedpanel));
        EXPECT_FALSE(AutoplayGame::shown(game.manager().Timeuppanel));
        // Comfortably inside the countdown.
        EXPECT_LT(game.engine->time().time - startedAt, 240.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, AutoplayWins,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4), ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Vehicle" + std::to_string(std::get<0>(info.param)) + "Mode" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(AutoplayTest, PressesStartAndStopsAtItsTimeLimit) {
    AutoplayGame game;
    game.open(12);
    ASSERT_TRUE(AutoplayGame::shown(game.manager().Missionpanel));
    const double startedAt = game.engine->time().time;
    game.play(4);
    EXPECT_FALSE(AutoplayGame::shown(game.manager().Missionpanel));
    EXPECT_NEAR(game.engine->time().time - startedAt, 4.0, 2 * frameSeconds);
    EXPECT_FALSE(AutoplayGame::shown(game.manager().Sucesspanel));
    // The player's input is released for whoever drives next.
    EXPECT_EQ(game.engine->input().throttle, 0);
    EXPECT_EQ(game.engine->input().steering, 0);
}

TEST(AutoplayTest, PlaysTheLevelAskedForJustBefore) {
    AutoplayGame game;
    game.open(0);
    game.play();
    ASSERT_TRUE(AutoplayGame::shown(game.manager().Sucesspanel));
    game.manager().OnNext(); // the reload is still pending
    game.play();
    EXPECT_EQ(LevelManegs::Levelindex, 1);
    EXPECT_TRUE(AutoplayGame::shown(game.manager().Sucesspanel));
    EXPECT_EQ(game.engine->store().getInt("TotalEarning"), 200);
}

TEST(AutoplayTest, StopsAtAnOutcomeAlreadyShown) {
    AutoplayGame game;
    game.open(3);
    game.manager().OnMissionStart();
    game.manager().OnTimesup();
    const std::uint64_t frames = game.engine->time().frameCount;
    game.play();
    EXPECT_EQ(game.engine->time().frameCount, frames);
}

TEST(AutoplayTest, WithoutALevelTheCommandFails) {
    AutoplayGame game; // the run starts in the splash scene
    std::ostringstream out, err;
    ScenarioRunner runner(*game.engine, out, err);
    setUpRunner(runner);
    try {
        runner.execute("autoplay");
        FAIL() << "autoplay ran without a level";
    } catch (const ScenarioRunner::CommandError& e) {
        EXPECT_STREQ(e.what(), "autoplay: no level is loaded");
    }
}

TEST(AutoplayTest, ALevelPlaysTheSameTwice) {
    // A level with wrecks, a parking bay and debris of random forces.
    std::uint64_t hashes[2];
    double durations[2];
    for (int run = 0; run < 2; ++run) {
        AutoplayGame game(11);
        game.open(13, 2);
        const double startedAt = game.engine->time().time;
        game.play();
        ASSERT_TRUE(AutoplayGame::shown(game.manager().Sucesspanel));
        hashes[run] = game.positionsHash();
        durations[run] = game.engine->time().time - startedAt;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(durations[0], durations[1]);
}

} // namespace
} // namespace wp

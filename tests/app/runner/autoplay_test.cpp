// The autoplay driver on the real game: it wins every level with every vehicle, stops at its time
// limit, presses start, refuses to run without a level, and plays a level the same way twice.
#include "app/runner/autoplay.h"

#include "app/game_session.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace wp {
namespace {

constexpr float frameSeconds = ScenarioRunner::frameSeconds;

class Game {
public:
    explicit Game(std::uint32_t seed = 7) {
        log::setEcho(false);
        GameOptions options;
        options.headless = true;
        options.dataDir = data.path();
        options.assetsDir = WP_SOURCE_DIR "/content"; // holds data/*.json as the assets folder does
        options.seed = seed;
        engine = startGame(options);
    }
    ~Game() {
        engine.reset();
        log::setFile({});
        log::setEcho(true);
    }

    void frame() { engine->tick(frameSeconds); }

    // Opens the level scene for `level` with vehicle number `vehicle` (1..4) chosen.
    void open(int level, int vehicle = 1) {
        engine->store().setInt("Vehicle", vehicle);
        LevelManegs::Levelindex = level;
        engine->loadScene("Gameplay");
        while (engine->loadPending() || engine->activeSceneName() != "Gameplay")
            frame();
    }

    void play(float maxSeconds = -1) { autoplay(*engine, maxSeconds, [this] { frame(); }); }

    [[nodiscard]] static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    [[nodiscard]] GameManager& manager() const { return *GameManager::instance; }

    // A hash of where every body of the level ended up, to the bit.
    [[nodiscard]] std::uint64_t positionsHash() const {
        std::uint64_t h = 1469598103934665603ull;
        engine->forEachObject([&](GameObject& o) {
            if (!o.getComponent<RigidBody>() || !o.activeInHierarchy())
                return;
            const Vec3 p = o.position();
            for (float f : {p.x, p.y, p.z}) {
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        });
        return h;
    }

    test::TempDir data;
    std::unique_ptr<Engine> engine;
};

class AutoplayWins : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayWins, EveryLevelWithThisVehicle) {
    const int vehicle = GetParam();
    Game game;
    for (int level = 0; level < 30; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level) + ", vehicle " + std::to_string(vehicle));
        game.open(level, vehicle);
        const double startedAt = game.engine->time().time;
        game.play();
        EXPECT_TRUE(Game::shown(game.manager().Sucesspanel));
        EXPECT_FALSE(Game::shown(game.manager().Failedpanel));
        EXPECT_FALSE(Game::shown(game.manager().Timeuppanel));
        // Comfortably inside the countdown.
        EXPECT_LT(game.engine->time().time - startedAt, 240.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, AutoplayWins, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Vehicle" + std::to_string(info.param); });

TEST(AutoplayTest, PressesStartAndStopsAtItsTimeLimit) {
    Game game;
    game.open(12);
    ASSERT_TRUE(Game::shown(game.manager().Missionpanel));
    const double startedAt = game.engine->time().time;
    game.play(4);
    EXPECT_FALSE(Game::shown(game.manager().Missionpanel));
    EXPECT_NEAR(game.engine->time().time - startedAt, 4.0, 2 * frameSeconds);
    EXPECT_FALSE(Game::shown(game.manager().Sucesspanel));
    // The player's input is released for whoever drives next.
    EXPECT_EQ(game.engine->input().throttle, 0);
    EXPECT_EQ(game.engine->input().steering, 0);
}

TEST(AutoplayTest, PlaysTheLevelAskedForJustBefore) {
    Game game;
    game.open(0);
    game.play();
    ASSERT_TRUE(Game::shown(game.manager().Sucesspanel));
    game.manager().OnNext(); // the reload is still pending
    game.play();
    EXPECT_EQ(LevelManegs::Levelindex, 1);
    EXPECT_TRUE(Game::shown(game.manager().Sucesspanel));
    EXPECT_EQ(game.engine->store().getInt("TotalEarning"), 200);
}

TEST(AutoplayTest, StopsAtAnOutcomeAlreadyShown) {
    Game game;
    game.open(3);
    game.manager().OnMissionStart();
    game.manager().OnTimesup();
    const std::uint64_t frames = game.engine->time().frameCount;
    game.play();
    EXPECT_EQ(game.engine->time().frameCount, frames);
}

TEST(AutoplayTest, WithoutALevelTheCommandFails) {
    Game game; // the run starts in the splash scene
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
        Game game(11);
        game.open(13, 2);
        const double startedAt = game.engine->time().time;
        game.play();
        ASSERT_TRUE(Game::shown(game.manager().Sucesspanel));
        hashes[run] = game.positionsHash();
        durations[run] = game.engine->time().time - startedAt;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(durations[0], durations[1]);
}

} // namespace
} // namespace wp

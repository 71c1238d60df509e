// Replays of the real game: a run the autoplay driver recorded plays back headless to the same
// end, whatever the run came after; files this game cannot play are refused with one line; and
// the ghost car of the best win drives beside the player without touching anything.
#include "app/replay_run.h"

#include "gameplay/replay/replay_ghost.h"
#include "gameplay/replay/replay_recorder.h"
#include "platform/physics.h"
#include "platform/replay.h"
#include "tests/app/runner/autoplay_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace wp {
namespace {

using test::AutoplayGame;

std::vector<std::filesystem::path> runsIn(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> runs;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data / ReplayLibrary::folderName, ec))
        if (e.path().filename().string().starts_with("run-"))
            runs.push_back(e.path());
    std::sort(runs.begin(), runs.end());
    return runs;
}

// Plays `file` headless as --headless --replay does; the printed lines in `out`.
int playBack(const std::filesystem::path& file, std::string& out, std::string& err) {
    GameOptions options;
    options.headless = true;
    options.replay = file;
    options.assetsDir = WP_SOURCE_DIR "/content";
    std::ostringstream o, e;
    log::setEcho(false);
    const int status = replayHeadless(options, o, e);
    log::setFile({});
    log::setEcho(true);
    out = o.str();
    err = e.str();
    return status;
}

struct Recorded {
    test::TempDir keep;
    std::vector<std::filesystem::path> runs; // copied out of the game's data folder, in order
};

// Plays each (level, vehicle) with the autoplay driver in one game, one after the other.
std::unique_ptr<Recorded> record(std::initializer_list<std::pair<int, int>> plays, std::uint32_t seed = 31) {
    auto r = std::make_unique<Recorded>();
    AutoplayGame game(seed);
    game.open(0, 1); // a level left at once: the runs after it start on a used world
    for (int i = 0; i < 30; ++i)
        game.frame();
    for (auto [level, vehicle] : plays) {
        game.open(level, vehicle);
        game.play();
    }
    game.engine->extension<ReplayLibrary>().flush();
    for (const std::filesystem::path& run : runsIn(game.data.path())) {
        r->runs.push_back(r->keep / run.filename().string());
        std::filesystem::copy_file(run, r->runs.back());
    }
    return r;
}

TEST(ReplayRun, RecordedRunsPlayBackToTheirEndHeadless) {
    const auto recorded = record({{13, 2}, {27, 4}});
    ASSERT_EQ(recorded->runs.size(), 2u); // level 0 was left before its drive started: no run
    for (const std::filesystem::path& file : recorded->runs) {
        SCOPED_TRACE(file.filename().string());
        const replay::Replay r = replay::read(file);
        EXPECT_EQ(r.header.outcome, replay::Outcome::won);
        EXPECT_GT(r.frames.size(), 600u);
        EXPECT_EQ(r.track.size(), r.steps());
        std::string out, err;
        EXPECT_EQ(playBack(file, out, err), 0) << err;
        EXPECT_NE(out.find("outcome = won\n"), std::string::npos) << out;
        EXPECT_NE(out.find("reproduced = true\n"), std::string::npos) << out;
        char hash[32];
        std::snprintf(hash, sizeof hash, "hash = %016llx\n", static_cast<unsigned long long>(r.header.endHash));
        EXPECT_NE(out.find(hash), std::string::npos) << out;
        EXPECT_NE(out.find("frames = " + std::to_string(r.frames.size()) + "\n"), std::string::npos) << out;
    }
}

TEST(ReplayRun, ARunLeftFromThePausePanelPlaysBackToWhereItStopped) {
    // The end state is the one after the last frame that moved, not what is left of the level
    // when the player walks out of the pause panel.
    test::TempDir keep;
    std::filesystem::path file;
    {
        AutoplayGame game(32);
        game.open(26, 3);
        game.manager().OnMissionStart();
        for (int i = 0; i < 400; ++i)
            game.frame();
        game.manager().OnPause();
        for (int i = 0; i < 20; ++i)
            game.frame();
        game.open(0, 1);
        game.engine->extension<ReplayLibrary>().flush();
        const auto runs = runsIn(game.data.path());
        ASSERT_EQ(runs.size(), 1u);
        file = keep / runs[0].filename().string();
        std::filesystem::copy_file(runs[0], file);
    }
    const replay::Replay r = replay::read(file);
    EXPECT_EQ(r.header.outcome, replay::Outcome::left);
    EXPECT_EQ(r.steps(), 400u);
    std::string out, err;
    EXPECT_EQ(playBack(file, out, err), 0) << err;
    EXPECT_NE(out.find("outcome = left\n"), std::string::npos) << out;
    EXPECT_NE(out.find("reproduced = true\n"), std::string::npos) << out;
}

TEST(ReplayRun, APlaybackThatGoesAnotherWayIsToldApart) {
    const auto recorded = record({{4, 1}});
    ASSERT_EQ(recorded->runs.size(), 1u);
    const replay::Replay good = replay::read(recorded->runs[0]);
    struct Case {
        const char* what;
        void (*change)(replay::Replay&);
        const char* says;
    } cases[] = {
        {"one step moved to the frame before",
         [](replay::Replay& r) {
             r.frames[10].steps += 1;
             r.frames[11].steps -= 1;
         },
         "frame 11 ran 1 physics steps where the recording ran 2"},
        {"the wheel turned at one step",
         [](replay::Replay& r) { r.inputs[200].steering = r.inputs[200].steering > 0 ? -1.0f : 1.0f; },
         "did not end as it was recorded"},
        {"another seed", [](replay::Replay& r) { r.header.endHash ^= 1; }, "did not end as it was recorded"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replay::Replay changed = good;
        c.change(changed);
        const std::filesystem::path file = dir / "changed.wpreplay";
        std::string error;
        ASSERT_TRUE(replay::writeWhole(file, replay::encode(changed), error)) << error;
        std::string out, err;
        EXPECT_EQ(playBack(file, out, err), 1);
        EXPECT_NE(out.find("reproduced = false\n"), std::string::npos) << out;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST(ReplayRun, RefusesFilesThisGameCannotPlay) {
    const auto recorded = record({{4, 1}});
    ASSERT_EQ(recorded->runs.size(), 1u);
    const replay::Replay good = replay::read(recorded->runs[0]);
    const std::vector<std::uint8_t> bytes = replay::encode(good);
    auto variant = [&](auto change) {
        replay::Replay r = good;
        change(r);
        return replay::encode(r);
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"truncated", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)}, "truncated"},
        {"another simulation version", variant([](replay::Replay& r) { r.header.simulation ^= 0x10; }),
         "recorded on another simulation version"},
        {"random bytes", std::vector<std::uint8_t>(777, 0x5a), "not a wreckpark replay"},
        {"a level this game lacks", variant([](replay::Replay& r) { r.header.level = 99; }),
         "level 99 is not in this game's levels"},
        {"a vehicle this game lacks", variant([](replay::Replay& r) { r.header.vehicle = 9; }),
         "vehicle 9 is not in this game's garage"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / "refused.wpreplay";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        std::string out, err;
        EXPECT_EQ(playBack(file, out, err), 1);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err.rfind("wreckpark: " + file.string() + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// [SECTION] The ghost car

ReplayGhost& ghostOf(const AutoplayGame& game) { return *game.engine->findFirst<ReplayGhost>(); }

bool hasNoPhysics(const GameObject& root) {
    bool none = true;
    const_cast<GameObject&>(root).forEachInTree(
        [&](GameObject& o) { none = none && !o.getComponent<Collider>() && !o.getComponent<RigidBody>(); });
    return none;
}

struct TwoRuns {
    bool ghostBefore = false; // the ghost drove during the first run
    bool ghostAfter = false;  // ... during the second
    replay::Replay second;    // the second run's recording
};

// Level 2 with vehicle 2 played twice in one game with the ghost switched on or off.
TwoRuns playTwice(bool ghostOn) {
    TwoRuns r;
    AutoplayGame game(77);
    game.engine->store().setInt(ReplayGhost::storeKey, ghostOn ? 1 : 0);
    for (bool* seen : {&r.ghostBefore, &r.ghostAfter}) {
        game.open(1, 2);
        ReplayLibrary& library = game.engine->extension<ReplayLibrary>();
        library.flush();
        game.frame();
        EXPECT_TRUE(hasNoPhysics(ghostOf(game).gameObject()));
        game.play([&] {
            const GameObject* car = ghostOf(game).car.get();
            *seen = *seen || (car && car->activeInHierarchy());
        });
        EXPECT_TRUE(AutoplayGame::shown(game.manager().Sucesspanel));
        library.flush();
    }
    const auto runs = runsIn(game.data.path());
    EXPECT_EQ(runs.size(), 2u);
    if (runs.size() == 2)
        r.second = replay::read(runs[1]);
    return r;
}

TEST(GhostCar, DrivesWhenABestWinIsKeptAndTouchesNothing) {
    const TwoRuns on = playTwice(true);
    const TwoRuns off = playTwice(false);
    EXPECT_FALSE(on.ghostBefore); // no best win yet
    EXPECT_TRUE(on.ghostAfter);   // the first run's win drives
    EXPECT_FALSE(off.ghostBefore);
    EXPECT_FALSE(off.ghostAfter); // switched off
    // The player drove through the ghost all the way: the run ended exactly as without it.
    EXPECT_EQ(on.second.header.seed, off.second.header.seed);
    EXPECT_EQ(on.second.steps(), off.second.steps());
    EXPECT_EQ(on.second.header.endHash, off.second.header.endHash);
}

TEST(GhostCar, FollowsTheBestRunStepByStep) {
    AutoplayGame game(78);
    game.open(4, 1);
    game.play();
    ReplayLibrary& library = game.engine->extension<ReplayLibrary>();
    library.flush();
    game.open(4, 1);
    game.frame(); // the ghost asks the library for the best win
    library.flush();
    game.frame(); // and picks it up
    ReplayGhost& ghost = ghostOf(game);
    ASSERT_NE(ghost.best(), nullptr);
    const replay::Replay& best = *ghost.best();
    game.manager().OnMissionStart();
    for (std::size_t step = 0; step < 240;) {
        const std::uint64_t before = game.engine->extension<PhysicsWorld>().stepCount();
        game.frame();
        step += game.engine->extension<PhysicsWorld>().stepCount() - before;
        const GameObject& car = *ghost.car;
        ASSERT_TRUE(car.activeInHierarchy());
        // Drawn between its last two steps, as the bodies are.
        const Vec3 a = best.track[step - 1].position, b = best.track[step].position;
        const Vec3 p = ghost.gameObject().position();
        ASSERT_LE(length(p - a) + length(p - b), length(b - a) + 1e-3f) << "step " << step;
    }
}

TEST(GhostCar, ThePausePanelSwitchesItAndTheStoreKeepsIt) {
    AutoplayGame game(79);
    game.open(4, 1);
    ReplayGhost& ghost = ghostOf(game);
    ASSERT_TRUE(ghost.toggleLabel);
    EXPECT_EQ(ghost.toggleLabel->text, "Ghost car: on");
    EXPECT_FALSE(game.engine->store().lookup(ReplayGhost::storeKey)); // on until switched
    ghost.ToggleGhost();
    EXPECT_EQ(ghost.toggleLabel->text, "Ghost car: off");
    EXPECT_EQ(game.engine->store().getInt(ReplayGhost::storeKey), 0);
    game.open(4, 1);
    EXPECT_EQ(ghostOf(game).toggleLabel->text, "Ghost car: off");
    ghostOf(game).ToggleGhost();
    EXPECT_EQ(game.engine->store().getInt(ReplayGhost::storeKey), 1);
}

} // namespace
} // namespace wp

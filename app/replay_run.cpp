// Playing a replay file.
#include "app/replay_run.h"

#include "app/game_session.h"
#include "app/runner/scenario_runner.h"
#include "content/levels/game_data.h"
#include "platform/replay.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <system_error>

namespace wp {
namespace {

// Always sixteen digits, padded with zeros, so two hashes can be compared by eye: 255 gives
// 00000000000000ff.
std::string hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder's path. An
// empty path tells the caller that it failed.
std::filesystem::path makeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wreckpark-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace

ReplayRun::ReplayRun() = default;

// The order matters: the playback was built on the engine and goes first, and the folder is
// removed only after the engine that uses it is gone.
ReplayRun::~ReplayRun() {
    playback.reset();
    engine.reset();
    std::error_code ignored;
    if (!scratch.empty())
        std::filesystem::remove_all(scratch, ignored);
}

// Returns a status when the replay cannot be played, or nothing when `run` is ready. On an early
// return the destructor of `run` cleans up whatever was already made.
std::optional<int> prepareReplay(const GameOptions& options, ReplayRun& run, std::ostream& err) {
    const std::string name = options.replay.string();
    replay::Replay replay;
    try {
        // The file is read before a folder or an engine exists, so a refused one costs neither.
        replay = replay::read(options.replay);
    } catch (const replay::Refused& e) {
        err << "wreckpark: " << e.what() << "\n";
        return 1;
    }
    run.scratch = makeScratchFolder();
    if (run.scratch.empty()) {
        err << "wreckpark: cannot make a scratch folder to play the replay in\n";
        return 1;
    }
    GameOptions game = options;
    // The scratch folder keeps the replay away from the player's own progress.
    game.dataDir = run.scratch;
    game.reachability = Reachability::none; // a replay needs nothing from the network
    game.script.clear();
    run.engine = startGame(game);
    try {
        // The hash covers the data this engine plays with, so it is taken after startGame, from
        // the paths the engine holds. It needs the header, hence the move of the replay comes
        // afterwards.
        replay::refuseOtherSimulation(
            replay.header,
            content::simulationHash(content::gameData(run.engine->app().assetsPath, run.engine->app().levelsFile)),
            name);
        run.playback = std::make_unique<ReplayPlayback>(*run.engine, std::move(replay), name);
        Engine& engine = *run.engine;
        // Opening advances the engine by the scenario runner's fixed frame time.
        run.playback->open([&engine] { engine.tick(ScenarioRunner::frameSeconds); });
    } catch (const replay::Refused& e) {
        err << "wreckpark: " << e.what() << "\n";
        return 1;
    }
    return std::nullopt;
}

// Prints the played and the recorded ending in the same form, one above the other. The exit status
// depends on r.reproduced alone, and a known divergence is added to the error message.
int reportReplay(const ReplayPlayback& playback, std::ostream& out, std::ostream& err) {
    const replay::Header& h = playback.replay().header;
    const ReplayPlayback::Result r = playback.result();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", playback.secondsPlayed());
    out << "level = " << h.level << "\n"
        << "vehicle = " << h.vehicle << "\n"
        << "seed = " << h.seed << "\n"
        << "frames = " << playback.framesPlayed() << "\n"
        << "seconds = " << seconds << "\n"
        << "outcome = " << replay::outcomeName(r.outcome) << "\n"
        << "hash = " << hex(r.endHash) << "\n"
        << "recorded = " << replay::outcomeName(h.outcome) << " " << hex(h.endHash) << "\n"
        << "reproduced = " << (r.reproduced ? "true" : "false") << "\n";
    if (r.reproduced)
        return 0;
    err << "wreckpark: the replay did not end as it was recorded"
        << (playback.divergence() ? ": " + *playback.divergence() : std::string()) << "\n";
    return 1;
}

int replayHeadless(const GameOptions& options, std::ostream& out, std::ostream& err) {
    ReplayRun run;
    if (auto status = prepareReplay(options, run, err))
        return *status;
    Engine& engine = *run.engine;
    // The body is empty because next does the work: it ticks the engine through the callback with
    // the step it chooses, and returns false when playing is over.
    while (run.playback->next([&engine](float dt) { engine.tick(dt); })) {
    }
    return reportReplay(*run.playback, out, err);
}

} // namespace wp

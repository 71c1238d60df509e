// Proving levels: each run a forked child (the game's class-wide state follows the process's one
// current engine, so one game per process) that plays one level with one vehicle and writes one
// line of result into its pipe.
#include "app/level_proof.h"

#include "app/game_session.h"
#include "app/level_check.h"
#include "app/runner/autoplay.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/level_modes.h"
#include "gameplay/time_controller.h"
#include "platform/log.h"
#include "platform/store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace wp {
namespace {

bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// One level played with one vehicle. The level is an index from 0 while the vehicle counts from 1.
struct Run {
    int level = 0;
    int vehicle = 0;
    // The read end of the child's pipe, -1 until start succeeds. The parent closes it after
    // reading the result.
    int pipe = -1;
    std::filesystem::path dataDir;
};

// "won 41.25 180" and the like: outcome with blanks as '_', seconds, countdown.
std::string encode(const LevelProof& p) {
    // The outcome must be a single word for decode's `>>`, so "time up" after 60.5 of 60 seconds
    // travels as "time_up 60.5 60". Seventeen digits bring a double back unchanged.
    std::string outcome = p.outcome;
    for (char& c : outcome)
        c = c == ' ' ? '_' : c;
    std::ostringstream line;
    line << outcome << ' ' << std::setprecision(17) << p.seconds << ' ' << p.countdown;
    return line.str();
}

// Reverses encode. A child that died before writing leaves an empty text, which fails to parse and
// becomes a lost run. The won flag is not sent; it is derived from the outcome word.
LevelProof decode(const std::string& text) {
    LevelProof p;
    std::istringstream in(text);
    if (!(in >> p.outcome >> p.seconds >> p.countdown))
        return {false, "not finished: the run ended without a result", 0, 0};
    for (char& c : p.outcome)
        c = c == '_' ? ' ' : c;
    p.won = p.outcome == "won";
    return p;
}

// Reads until end of file, which comes only when no process holds the write end any more. That is
// why start closes the parent's copy before another child can be forked and inherit it.
std::string readAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

std::string seconds(double s) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << s << " s";
    return out.str();
}

// The level as the game names it: its arena and its number there ("Quarry 3").
std::string levelName(const content::GameData& game, int level) {
    // The number counts from the mode's first level: with firstLevelIndex 10, level index 12 is
    // number 3. An arena number beyond the environments list is named "mode N", counted from 1.
    const LevelMode* mode = game.modes.modeOfLevel(level);
    if (!mode)
        return "level index " + std::to_string(level);
    const auto arena = static_cast<std::size_t>(mode->number);
    return (arena < game.environments.size() ? game.environments[arena].name : "mode " + std::to_string(arena + 1)) +
           " " + std::to_string(level - mode->firstLevelIndex + 1);
}

// Starts the run in a child; false when no child could be made.
bool start(const GameOptions& options, Run& run, std::map<pid_t, Run>& running) {
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    // A failure here is passed over because startGame in the child tries the same folder again and
    // logs the error.
    std::error_code ignored;
    std::filesystem::create_directories(run.dataDir, ignored);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        // The child works on its own copy of the options, with the run's data folder in place of
        // the player's.
        GameOptions mine = options;
        mine.dataDir = run.dataDir;
        const std::string line = encode(proveLevel(mine, run.level, run.vehicle));
        // The parent reads only after the child has exited, so this write must not block. It does
        // not, because the short line fits in the pipe's buffer.
        [[maybe_unused]] const auto written = ::write(fds[1], line.data(), line.size());
        ::_exit(0); // the engine's teardown has nothing to keep: the folder goes away
    }
    ::close(fds[1]);
    run.pipe = fds[0];
    // The pid is the key by which proveLevels finds the run again when waitpid reports it.
    running.emplace(child, run);
    return true;
}

} // namespace

// Plays in the current process and changes its state: the terminal echo, the static level index
// and the current engine. proveLevels therefore calls it in forked children only.
LevelProof proveLevel(const GameOptions& options, int level, int vehicle) {
    GameOptions o = options;
    o.headless = true;
    log::setEcho(false);
    auto engine = startGame(o);
    const auto frame = [&] { engine->tick(ScenarioRunner::frameSeconds); };
    // The vehicle and the level index are set before the scene is loaded, so the scene finds both
    // choices when it starts.
    engine->store().setInt("Vehicle", vehicle);
    LevelManegs::Levelindex = level;
    engine->loadScene("Gameplay");
    // Loading takes place over ticks. The limit of 600 frames keeps a scene that never opens from
    // hanging the run.
    for (int i = 0; i < 600 && (engine->loadPending() || engine->activeSceneName() != "Gameplay"); ++i)
        frame();
    LevelProof proof{false, "not finished", 0, 0};
    if (!GameManager::instance) {
        engine.reset();
        log::setEcho(true);
        return proof;
    }
    // The clock is read after loading, so the loading frames do not count towards the reported
    // seconds.
    const double startedAt = engine->time().time;
    autoplay(*engine, -1, frame);
    proof.seconds = engine->time().time - startedAt;
    if (const TimeController* timer = GameManager::instance->gameObject().getComponent<TimeController>())
        proof.countdown = timer->timeLimit;
    // The panels belong to the running engine, so they are read before it is reset. The success
    // panel is asked first and decides if more than one is shown; with none shown the run is "not
    // finished".
    const GameManager& m = *GameManager::instance;
    proof.won = shown(m.Sucesspanel);
    proof.outcome = proof.won              ? "won"
                    : shown(m.Failedpanel) ? "failed"
                    : shown(m.Timeuppanel) ? "time up"
                                           : "not finished";
    // The engine goes before the echo comes back, so what its teardown logs stays off the
    // terminal.
    engine.reset();
    log::setEcho(true);
    return proof;
}

int proveLevels(const GameOptions& options, unsigned jobs, std::ostream& out, std::ostream& err) {
    const content::GameData* game = gameDataForLevels(options, err);
    if (!game)
        return 1;
    const content::LevelsFile file = content::readLevelsFile(options.proveLevels, *game);
    if (!file.problems.empty()) {
        printLevelProblems(file, out);
        out << options.proveLevels.string() << ": not proved, the file has problems\n";
        return 1;
    }

    // The children play the file being proved through the same option as --levels, which startGame
    // hands to the engine.
    GameOptions playing = options;
    playing.levels = options.proveLevels;
    // The process id in the name keeps two proofs running at once out of each other's folders.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("wreckpark-prove-" + std::to_string(::getpid()));
    std::vector<Run> runs;
    // Lists every pairing, level by level. With 4 vehicles, run-5 is level index 1 with vehicle 2.
    for (int level = 0; level < static_cast<int>(file.levels.size()); ++level)
        for (int vehicle = 1; vehicle <= static_cast<int>(game->vehicles.size()); ++vehicle)
            runs.push_back({level, vehicle, -1, scratch / ("run-" + std::to_string(runs.size()))});

    // Text still in the buffer would be copied into each forked child, so it is written out first.
    out.flush();
    std::map<pid_t, Run> running;
    std::map<int, bool> levelWon; // level index -> every vehicle won
    std::size_t next = 0, won = 0;
    int status = 0;
    // Each pass fills the free places with new children, then waits for one to end. Result lines
    // therefore come in the order in which runs finish.
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && running.size() < std::max(jobs, 1u)) {
            if (!start(playing, runs[next], running)) {
                err << "wreckpark: cannot start a run: " << std::strerror(errno) << "\n";
                status = 1;
                // Dropping the runs that were not started lets the loop end once the running
                // children are done, and the summary then counts only started runs. The status of
                // 1 still makes the proof fail.
                runs.resize(next);
                break;
            }
            ++next;
        }
        if (running.empty())
            break;
        int childStatus = 0;
        const pid_t ended = ::waitpid(-1, &childStatus, 0);
        const auto it = running.find(ended);
        // A pid that belongs to no run, or -1 from an interrupted wait, is skipped and the loop
        // waits again.
        if (it == running.end())
            continue;
        const Run run = it->second;
        running.erase(it);
        LevelProof proof = decode(readAll(run.pipe));
        ::close(run.pipe);
        // Death by a signal overrides whatever the pipe held, even a complete result line.
        if (WIFSIGNALED(childStatus))
            proof = {false, std::string("not finished: the run crashed (") + strsignal(WTERMSIG(childStatus)) + ")", 0,
                     0};
        std::error_code ignored;
        std::filesystem::remove_all(run.dataDir, ignored);

        const std::string& vehicleName = game->vehicles[static_cast<std::size_t>(run.vehicle - 1)].name;
        out << "level " << run.level + 1 << " (" << levelName(*game, run.level) << "), vehicle " << run.vehicle << " ("
            << vehicleName << "): ";
        if (proof.won)
            out << "won in " << seconds(proof.seconds) << " of " << seconds(proof.countdown) << "\n";
        else
            out << "not won (" << proof.outcome << (proof.seconds > 0 ? " after " + seconds(proof.seconds) : "")
                << ")\n";
        out.flush();
        won += proof.won ? 1 : 0;
        // The first result of a level creates its entry and later ones are and-ed into it, so a
        // single lost run marks the level for good.
        auto [entry, added] = levelWon.emplace(run.level, proof.won);
        if (!added)
            entry->second = entry->second && proof.won;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);

    // The map is ordered by level index, so the list ascends however the runs finished. Levels are
    // printed from 1, as in the result lines.
    std::string lost;
    for (const auto& [level, allWon] : levelWon)
        if (!allWon)
            lost += (lost.empty() ? "" : ", ") + std::to_string(level + 1);
    out << options.proveLevels.string() << ": " << won << " of " << runs.size() << " runs won";
    if (lost.empty() && status == 0) {
        out << "; every level can be won by every vehicle\n";
        return 0;
    }
    out << (lost.empty() ? "" : "; not won by every vehicle: level " + lost) << "\n";
    return 1;
}

} // namespace wp

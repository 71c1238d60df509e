// wreckpark: the game in a window, or headless driven by a scenario script. Without a window
// (no display, or no desktop build) it says why and plays the packaged demo scenario headless.
#include "app/backend_choice.h"
#include "app/data_folder_lock.h"
#include "app/game_options.h"
#include "app/game_session.h"
#include "app/level_commands.h"
#include "app/replay_run.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/level_modes.h"
#include "platform/engine.h"
#include "platform/jni/java_vm.h"
#include "platform/log.h"
#include "platform/store.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <unistd.h>

#ifdef WP_HAVE_DESKTOP
#include "app/window_bench.h"
#include "desktop/desktop_app.h"
#include "desktop/replay/replay_view.h"
#include "desktop/window.h"
#endif

namespace {

// Takes the data folder of this run (making it when missing) for this process; false, after a
// message, when another wreckpark uses it.
bool takeDataFolder(const wp::GameOptions& options, std::optional<wp::DataFolderLock>& lock) {
    const std::filesystem::path folder = wp::dataFolder(options);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored); // startGame logs a folder it cannot make
    lock.emplace(folder);
    if (!lock->heldElsewhere())
        return true;
    std::cerr << "wreckpark: another wreckpark uses the data folder " << folder.string() << "\n";
    return false;
}

int runHeadless(const wp::GameOptions& options) {
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(options.script, ec)) {
            std::cerr << "wreckpark: the script " << options.script << " is a folder, not a file\n";
            return 2;
        }
        file.open(options.script);
        if (!file) {
            std::cerr << "wreckpark: cannot read the script " << options.script << "\n";
            return 2;
        }
        script = &file;
    }
    std::optional<wp::DataFolderLock> lock;
    if (!takeDataFolder(options, lock))
        return 1;
    auto engine = wp::startGame(options);
    wp::ScenarioRunner runner(*engine, std::cout, std::cerr);
    wp::setUpRunner(runner);
    return runner.run(*script, options.script == "-" ? "<stdin>" : options.script) ? 0 : 1;
}

#ifdef WP_HAVE_DESKTOP
// The benchmark of one quality level plays in a data folder of its own (unless one is given), so
// that it leaves the player's progress alone.
int benchInWindow(wp::GameOptions options, std::unique_ptr<wp::Window> window) {
    std::filesystem::path scratch;
    if (options.dataDir.empty()) {
        scratch = std::filesystem::temp_directory_path() / ("wreckpark-bench-" + std::to_string(::getpid()));
        options.dataDir = scratch;
    }
    int status = 1;
    {
        std::optional<wp::DataFolderLock> lock;
        if (takeDataFolder(options, lock))
            status = wp::benchOneQuality(options, std::move(window), options.benchFrames, *options.quality);
    }
    std::error_code ignored;
    if (!scratch.empty())
        std::filesystem::remove_all(scratch, ignored);
    return status;
}

// A new player on the desktop starts at the middle graphics level (shadows, full resolution):
// the settings then show it and keep it.
void seedDesktopQuality(wp::Engine& engine, const wp::GameOptions& options) {
    constexpr int desktopDefault = 1;
    wp::Store& store = engine.store();
    if (options.platform != wp::AppPlatform::desktop || store.lookup("Graphics"))
        return;
    store.setInt("Graphics", desktopDefault);
    engine.app().qualityLevel = desktopDefault;
}

// A window run: the scene of --scene and the script of --script first, as the runner runs them,
// then the window.
int runInWindow(const wp::GameOptions& options, std::unique_ptr<wp::Window> window) {
    std::optional<wp::DataFolderLock> lock;
    if (!takeDataFolder(options, lock))
        return 1;
    auto engine = wp::startGame(options);
    seedDesktopQuality(*engine, options);
    if (options.quality)
        engine->app().qualityLevel = *options.quality;
    if (!options.scene.empty() || !options.script.empty()) {
        wp::ScenarioRunner runner(*engine, std::cout, std::cerr);
        wp::setUpRunner(runner);
        std::istringstream opening(options.scene.empty() ? "" : "scene " + options.scene + "\n");
        if (!runner.run(opening, "--scene"))
            return 1;
        std::ifstream file;
        if (!options.script.empty() && options.script != "-") {
            file.open(options.script);
            if (!file) {
                std::cerr << "wreckpark: cannot read the script " << options.script << "\n";
                return 2;
            }
        }
        if (!options.script.empty() && !runner.run(file.is_open() ? static_cast<std::istream&>(file) : std::cin,
                                                   options.script == "-" ? "<stdin>" : options.script))
            return 1;
    }
    return wp::playInWindow(*engine, std::move(window), {options.frames, options.screenshot});
}

// "level 3 of mode 2", as the modes number a level index.
std::string replayTitle(int level) {
    const wp::LevelMode* mode = wp::levelModes().modeOfLevel(level);
    return mode ? "level " + std::to_string(level - mode->firstLevelIndex + 1) + " of mode " +
                      std::to_string(mode->number + 1)
                : "level index " + std::to_string(level);
}

// A replay in the window; what it ended in is printed once the window closes.
int replayInWindow(const wp::GameOptions& options, std::unique_ptr<wp::Window> window) {
    wp::ReplayRun run;
    if (auto status = prepareReplay(options, run, std::cerr))
        return *status;
    wp::ReplayPlayback& playback = *run.playback;
    const wp::replay::Header& h = playback.replay().header;
    char ending[64];
    std::snprintf(ending, sizeof ending, "end: %s in %.1f s", wp::replay::outcomeName(h.outcome),
                  playback.replay().seconds());
    wp::ReplaySource source{[&playback](const std::function<void(float)>& tick) { return playback.next(tick); },
                            replayTitle(h.level) + " - vehicle " + std::to_string(h.vehicle), ending};
    const int shown = wp::playReplayInWindow(*run.engine, std::move(window), std::move(source),
                                             {options.replaySpeed, {options.frames, options.screenshot}});
    if (!playback.done())
        return shown;
    const int reproduced = reportReplay(playback, std::cout, std::cerr);
    return shown != 0 ? shown : reproduced;
}
#endif

// The terminal shows errors only, unless asked for every line; the log file keeps them all. On
// the desktop a missing host helper is no news.
void quietTerminal(const wp::GameOptions& options) {
    if (options.verbose)
        return;
    wp::log::setEchoErrorsOnly(true);
    if (options.platform == wp::AppPlatform::desktop)
        wp::log::keepOffTerminal({"JavaObject异常"});
}

int play(wp::GameOptions& options) {
    if (options.headless && !options.replay.empty())
        return wp::replayHeadless(options, std::cout, std::cerr);
    if (options.headless)
        return runHeadless(options);
    std::string noWindow = "built without the desktop front end";
#ifdef WP_HAVE_DESKTOP
    // The benchmark of every quality level runs each in a process of its own, each with its window.
    if (options.benchFrames > 0 && !options.quality)
        return wp::benchEachQuality(options);
    // Counted runs (screenshots, the benchmark) draw at the default size, whatever was remembered.
    const bool counted = options.frames > 0 || options.benchFrames > 0;
    const wp::WindowSettings countedWindow{.depthBuffer = options.quality && wp::depthBufferFor(*options.quality)};
    if (auto window = counted ? wp::Window::open("wreckpark", countedWindow, noWindow)
                              : wp::openGameWindow(wp::dataFolder(options), noWindow)) {
        if (options.benchFrames > 0)
            return benchInWindow(options, std::move(window));
        if (!options.replay.empty())
            return replayInWindow(options, std::move(window));
        return runInWindow(options, std::move(window));
    }
#endif
    if (!options.screenshot.empty()) {
        std::cerr << "wreckpark: --screenshot needs a window: " << noWindow << "\n";
        return 1;
    }
    if (!options.replay.empty()) {
        std::cerr << "wreckpark: cannot open a window: " << noWindow << "; reproducing the replay headless\n";
        return wp::replayHeadless(options, std::cout, std::cerr);
    }
    std::cerr << "wreckpark: cannot open a window: " << noWindow << "; playing the demo scenario headless\n";
    options.headless = true;
    options.script = wp::demoScriptPath(options).string();
    return runHeadless(options);
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write fail with EFBIG, which the store and the log
    // handle, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    wp::GameOptions options;
    if (auto exitStatus = wp::parseGameOptions(argc, argv, options))
        return *exitStatus;
    quietTerminal(options);
    if (auto exitStatus = wp::runLevelCommands(options))
        return *exitStatus;
    // --host jvm and --ads jvm need a Java runtime: without one, say what is missing and stop.
    if (auto missing = wp::missingJavaFor(options)) {
        std::cerr << "wreckpark: " << *missing << "\n";
        return 1;
    }
    try {
        return play(options);
    } catch (const wp::jni::JvmUnavailable& e) {
        std::cerr << "wreckpark: " << e.what() << "\n";
        return 1;
    }
}

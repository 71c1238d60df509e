// Command line of the game: the headless scenario runner's options (see docs/scenario-runner.md).
#pragma once

#include "platform/android.h"
#include "platform/app.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wp {

struct GameOptions {
    bool headless = false;
    bool verbose = false;            // every log line on the terminal, not only the errors
    std::string script;              // "-" for standard input
    std::filesystem::path dataDir;   // empty: the user's data folder
    std::filesystem::path assetsDir; // empty: the installed assets
    AppPlatform platform = AppPlatform::desktop;
    Reachability reachability = Reachability::lan;
    std::string
        ads; // ad backend fail, fill or fill:ID[,ID...], or jvm[:RULE]; empty: fail headless, fill in the window
    std::optional<HostMode> host; // empty: none on desktop, accept on android; jvm: the Java virtual machine
    std::vector<std::string> installed;
    std::uint32_t seed = 20261222;
    // Window runs: the scene opened first, frames after which the window closes (0: none), and
    // the PNG the last frame is written to.
    std::string scene;
    int frames = 0;
    std::filesystem::path screenshot;
    std::optional<int> quality; // the rendering quality level to start at (the settings change it)
    int benchFrames = 0;        // > 0: the renderer's benchmark, this many frames per quality level
    bool benchShort = false;    // the benchmark's quick run: a short warm-up, goals printed only
    // Levels files: played in place of the shipped levels; checked; proved winnable (`jobs` runs
    // at a time, 0: one per core).
    std::filesystem::path levels;
    std::filesystem::path checkLevels;
    std::filesystem::path proveLevels;
    unsigned jobs = 0;
    std::filesystem::path replay; // a replay to play (headless: reproduce it and print its end)
    float replaySpeed = 1;        // in a window: the replay's starting speed, 0.25 to 4
};

// Parses argv. Returns the exit status to leave with (0 for --help, 2 for bad options, after a
// message on standard error), or nothing when the game should run.
std::optional<int> parseGameOptions(int argc, char** argv, GameOptions& options);

} // namespace wp

// `wreckpark --replay FILE`: the file read and checked against this build's simulation, then
// played on a game of its own in a scratch data folder (the player's progress stays untouched),
// headless or in the window.
#pragma once

#include "app/game_options.h"
#include "gameplay/replay/replay_playback.h"
#include "platform/engine.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace wp {

struct ReplayRun {
    ReplayRun();
    ~ReplayRun(); // the engine first, then its scratch folder
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    std::filesystem::path scratch;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ReplayPlayback> playback;
};

// Reads the replay, starts the game and opens the replay's level. On failure returns the exit
// status after one line on `err` (a refused file: 1).
[[nodiscard]] std::optional<int> prepareReplay(const GameOptions& options, ReplayRun& run, std::ostream& err);

// "WHAT = VALUE" lines: the replay's level, vehicle and seed, the frames and seconds played, the
// outcome, the end hash, the recorded one, and whether the run reproduced. Returns the exit
// status: 0 when it reproduced, 1 (after a line on `err`) when it did not.
int reportReplay(const ReplayPlayback& playback, std::ostream& out, std::ostream& err);

// The whole replay headless: prepare, play every frame, report.
int replayHeadless(const GameOptions& options, std::ostream& out, std::ostream& err);

} // namespace wp

// `wreckpark --prove-levels FILE`: the autoplay driver plays each level of a levels file with each
// vehicle, headless, and says whether it won and how long it took.
#pragma once

#include "app/game_options.h"

#include <iosfwd>
#include <string>

namespace wp {

struct LevelProof {
    bool won = false;
    std::string outcome; // "won", "failed", "time up" or "not finished"
    double seconds = 0;  // game-clock time from the start to the outcome
    double countdown = 0;
};

// Plays level index `level` of `options.levels` with vehicle `vehicle` (1..4) in this process, in
// the data folder of `options` (which it fills with a progress store and a log).
LevelProof proveLevel(const GameOptions& options, int level, int vehicle);

// Checks the file, then proves every level with every vehicle, `jobs` runs at a time, each in a
// child process of its own with a data folder of its own. One line per run on `out` as it ends,
// then a summary. 0 when every run won; 1 when one did not or the file has problems.
int proveLevels(const GameOptions& options, unsigned jobs, std::ostream& out, std::ostream& err);

} // namespace wp

// The engine's mode table and its look-ups.
#include "gameplay/level_modes.h"

#include "platform/per_engine.h"

#include <utility>

namespace wp {
namespace {

// Keeps one mode table per engine and answers look-ups by scanning it, the first match winning.
// Pointers from mode and modeOfLevel point into that table, so do not keep them across
// setLevelModes.
PerEngine<LevelModes> current;

} // namespace

const LevelMode* LevelModes::mode(int number) const {
    for (const LevelMode& m : modes)
        if (m.number == number)
            return &m;
    return nullptr;
}

const LevelMode* LevelModes::modeOfLevel(int levelIndex) const {
    // A mode starting at 10 with 10 levels holds 10 to 19.
    for (const LevelMode& m : modes)
        if (m.holds(levelIndex))
            return &m;
    return nullptr;
}

int LevelModes::levelCount() const {
    int count = 0;
    for (const LevelMode& m : modes)
        count += m.levelCount;
    return count;
}

const LevelModes& levelModes() { return current; }

void setLevelModes(LevelModes modes) { current = std::move(modes); }

} // namespace wp

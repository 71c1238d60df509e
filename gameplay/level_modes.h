// The three modes of ten levels: each mode's unlock counter in the progress store and the level
// index of its first level. The one table the game's screens and the level scene read.
#pragma once

#include <array>
#include <string_view>

namespace wp {

struct LevelMode {
    int number;                  // 0, 1, 2
    std::string_view counterKey; // the stored counter: levels below it are won
    int firstLevelIndex;         // the level index of the mode's level 1
};

inline constexpr int levelsPerMode = 10;
inline constexpr std::array<LevelMode, 3> levelModes{{
    {0, "UnlockedLevel", 0},
    {1, "UnlockedL1", 10},
    {2, "UnlockedL2", 20},
}};
inline constexpr int levelCount = levelsPerMode * static_cast<int>(levelModes.size());

// The mode holding level index `levelIndex`, or null outside 0 to 29.
[[nodiscard]] constexpr const LevelMode* modeOfLevel(int levelIndex) {
    for (const LevelMode& mode : levelModes)
        if (levelIndex >= mode.firstLevelIndex && levelIndex < mode.firstLevelIndex + levelsPerMode)
            return &mode;
    return nullptr;
}

} // namespace wp

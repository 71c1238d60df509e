// The game's modes as the data files give them (data/modes.json): each mode's number, its unlock
// counter in the progress store and the level indices it holds. The one table the screens and the
// level scene read, through levelModes(); the content layer sets it before a scene is built.
#pragma once

#include <string>
#include <vector>

namespace wp {

inline constexpr int modeCount = 3;         // a screen and a mode card each: "Mission0" to "Mission2"
inline constexpr int maxLevelsPerMode = 10; // the buttons a level screen has room for

struct LevelMode {
    int number = 0;          // 0, 1, 2: its level screen, card and host messages
    std::string counterKey;  // the stored counter: levels 1 to its value are playable
    int firstLevelIndex = 0; // the level index of the mode's level 1
    int levelCount = 0;      // 1 to maxLevelsPerMode

    [[nodiscard]] bool holds(int levelIndex) const {
        return levelIndex >= firstLevelIndex && levelIndex < firstLevelIndex + levelCount;
    }
};

struct LevelModes {
    std::vector<LevelMode> modes; // element k is mode k; empty when the data did not load

    // Mode `number`, or null.
    [[nodiscard]] const LevelMode* mode(int number) const;
    // The mode holding level index `levelIndex`, or null.
    [[nodiscard]] const LevelMode* modeOfLevel(int levelIndex) const;
    // The levels of every mode together: level indices run from 0 to one less.
    [[nodiscard]] int levelCount() const;
};

// The current engine's modes (empty until setLevelModes).
[[nodiscard]] const LevelModes& levelModes();
void setLevelModes(LevelModes modes);

} // namespace wp

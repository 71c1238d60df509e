// Best time and stars of each level, kept in the progress store next to the coins and unlocks.
#pragma once

#include <cstdint>
#include <string>

namespace wp {

class Store;

struct LevelRecord {
    int stars = 0;                     // 0: never won
    std::int32_t bestMilliseconds = 0; // of the countdown used by the best win; 0: never won
};

// 3 stars for a win using at most 40% of the countdown, 2 at most 70%, 1 for any other win.
[[nodiscard]] int starsForWin(float usedSeconds, float limitSeconds);

// "LevelStars<index>" and "LevelBestTime<index>" (milliseconds) for level index 0 to 29.
[[nodiscard]] std::string levelStarsKey(int levelIndex);
[[nodiscard]] std::string levelBestTimeKey(int levelIndex);

[[nodiscard]] LevelRecord readLevelRecord(const Store& store, int levelIndex);

// Keeps the better of the stored record and this win: stars and time each only improve. True
// when the time improved (a first win included). Call it inside the win's store group.
bool recordLevelWin(Store& store, int levelIndex, float usedSeconds, float limitSeconds);

// The line under a level button: "" before the first win, else e.g. "** 1:05.3".
[[nodiscard]] std::string levelRecordLine(const LevelRecord& record);

} // namespace wp

// Stars from the share of the countdown used, and the best-only record writes.
#include "gameplay/level_records.h"

#include "platform/store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wp {

// Rates a win by the share of the countdown it used and keeps the best result per level in the
// store. recordLevelWin reads the old record first, then writes stars and time independently, each
// only when better. levelRecordLine formats what readLevelRecord returns.
int starsForWin(float usedSeconds, float limitSeconds) {
    // The negated comparison also catches a NaN limit, which a plain <= 0 would let through.
    if (!(limitSeconds > 0) || std::isnan(usedSeconds))
        return 1;
    const float share = usedSeconds / limitSeconds;
    if (share <= 0.4f)
        return 3;
    if (share <= 0.7f)
        return 2;
    return 1;
}

std::string levelStarsKey(int levelIndex) { return "LevelStars" + std::to_string(levelIndex); }
std::string levelBestTimeKey(int levelIndex) { return "LevelBestTime" + std::to_string(levelIndex); }

LevelRecord readLevelRecord(const Store& store, int levelIndex) {
    LevelRecord r;
    r.stars = std::clamp(store.getInt(levelStarsKey(levelIndex)), 0, 3);
    r.bestMilliseconds = std::max(store.getInt(levelBestTimeKey(levelIndex)), 0);
    return r;
}

bool recordLevelWin(Store& store, int levelIndex, float usedSeconds, float limitSeconds) {
    const LevelRecord old = readLevelRecord(store, levelIndex);
    const int stars = starsForWin(usedSeconds, limitSeconds);
    if (stars > old.stars)
        store.setInt(levelStarsKey(levelIndex), stars);
    // At least 1 ms, so a stored time always means a win.
    const float used = std::isnan(usedSeconds) ? 0.0f : std::clamp(usedSeconds, 0.0f, 2000000.0f);
    // The 2000000 s cap gives at most 2000000000 ms, which fits in 32 bits. A win of 0.0004 s
    // rounds to 0 and is raised to 1.
    const auto ms = std::max<std::int32_t>(static_cast<std::int32_t>(std::lround(used * 1000.0f)), 1);
    // Equalling the best time is not an improvement.
    if (old.bestMilliseconds != 0 && ms >= old.bestMilliseconds)
        return false;
    store.setInt(levelBestTimeKey(levelIndex), ms);
    return true;
}

std::string levelRecordLine(const LevelRecord& record) {
    if (record.stars <= 0 || record.bestMilliseconds <= 0)
        return "";
    const std::int32_t tenths = record.bestMilliseconds / 100;
    char time[32];
    // 65399 ms is 653 tenths and prints as 1:05.3; the rest is cut off, not rounded.
    std::snprintf(time, sizeof time, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return std::string(static_cast<std::size_t>(record.stars), '*') + " " + time;
}

} // namespace wp

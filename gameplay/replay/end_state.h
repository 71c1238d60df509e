// What a level run ended in: its outcome as the manager's panels show it, and a hash of where
// every vehicle stands, which a replay must reproduce to the bit.
#pragma once

#include "platform/engine.h"
#include "platform/replay.h"

#include <cstdint>
#include <vector>

namespace wp {

class GameManager;

// Won, failed or time up while that panel shows; otherwise left.
[[nodiscard]] replay::Outcome levelOutcome(const GameManager& manager);

// Where every live vehicle stands (the player's and the enemies still driving, in the engine's
// order) after some physics step of the drive: a copy cheap enough for every frame, hashed once.
struct EndState {
    std::vector<float> poses; // position x, y, z and rotation x, y, z, w of each vehicle
    std::uint32_t steps = 0;

    // Overwrites the copy (no allocation once it has held as many vehicles).
    void take(const Engine& engine, std::uint32_t stepsSoFar);
    // FNV-1a over the poses, then the steps.
    [[nodiscard]] std::uint64_t hash() const;
};

// The hash of the state as it is now.
[[nodiscard]] std::uint64_t endStateHash(const Engine& engine, std::uint32_t steps);

} // namespace wp

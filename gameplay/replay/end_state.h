// What a level run ended in: its outcome as the manager's panels show it, and a hash of where
// every vehicle stands, which a replay must reproduce to the bit.
#pragma once

#include "platform/engine.h"
#include "platform/replay.h"

#include <cstdint>

namespace wp {

class GameManager;

// Won, failed or time up while that panel shows; otherwise left.
[[nodiscard]] replay::Outcome levelOutcome(const GameManager& manager);

// FNV-1a over the position and rotation of every live vehicle (the player's and the enemies still
// driving, in the engine's order), then the physics steps of the drive. Cheap enough for every frame.
[[nodiscard]] std::uint64_t endStateHash(const Engine& engine, std::uint32_t steps);

} // namespace wp

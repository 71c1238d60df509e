// The scenes of the game in build order (build index 0 is where a run starts), and their
// registration with the engine.
#pragma once

#include "platform/engine.h"

#include <array>
#include <string_view>

namespace wp::content {

inline constexpr std::array<std::string_view, 12> buildOrder = {
    "Splash",                // 0: first scene: the configuration singleton, the splash
    "Main Menu",             // 1
    "Vehicle Selection",     // 2
    "Gameplay",              // 3: the level scene (a 300 s countdown)
    "Missions",              // 4
    "Levelselection",        // 5
    "Levelselection 1",      // 6
    "Levelselection 2",      // 7
    "FullScrenInstertitial", // 8: opened additively over another scene
    "AdViewScene",           // 9
    "RewardedVideoAdScene",  // 10
    "NativeAdScene",         // 11
};

// Registers every scene of buildOrder with its builder.
void registerScenes(Engine& engine);

} // namespace wp::content

// Registers the scenes in build order, each with its builder.
#include "content/build_order.h"

#include "content/scene_builders.h"

#include <string>

namespace wp::content {

void registerScenes(Engine& engine) {
    const SceneBuilder builders[buildOrder.size()] = {
        buildSplashScene,                                 // Splash
        buildMainMenuScene,                               // Main Menu
        buildVehicleSelectionScene,                       // Vehicle Selection
        buildGameplayScene,                               // Gameplay
        buildMissionsScene,                               // Missions
        [](Scene& s) { buildLevelSelectionScene(s, 1); }, // Levelselection
        [](Scene& s) { buildLevelSelectionScene(s, 0); }, // Levelselection 1
        [](Scene& s) { buildLevelSelectionScene(s, 2); }, // Levelselection 2
        buildFullScreenInterstitialScene,                 // FullScrenInstertitial
        buildAdViewScene,                                 // AdViewScene
        buildRewardedVideoAdScene,                        // RewardedVideoAdScene
        buildNativeAdScene,                               // NativeAdScene
    };
    for (std::size_t i = 0; i < buildOrder.size(); ++i)
        engine.registerScene(std::string(buildOrder[i]), builders[i]);
}

} // namespace wp::content

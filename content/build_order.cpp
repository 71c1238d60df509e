// Registers the scenes in build order, each with its builder; the scenes that read the modes get
// the data's modes first.
#include "content/build_order.h"

#include "content/levels/game_data.h"
#include "content/scene_builders.h"
#include "gameplay/level_modes.h"

#include <string>
#include <utility>

namespace wp::content {
namespace {

// The mode and level screens and the level scene read the modes through levelModes(): the modes
// of the assets' data files are there before their components are made.
SceneBuilder withModes(SceneBuilder build) {
    return [build = std::move(build)](Scene& s) {
        setLevelModes(gameData(s.engine().app().assetsPath).modes);
        build(s);
    };
}

} // namespace

void registerScenes(Engine& engine) {
    const SceneBuilder builders[buildOrder.size()] = {
        buildSplashScene,                                            // Splash
        buildMainMenuScene,                                          // Main Menu
        buildVehicleSelectionScene,                                  // Vehicle Selection
        withModes(buildGameplayScene),                               // Gameplay
        withModes(buildMissionsScene),                               // Missions
        withModes([](Scene& s) { buildLevelSelectionScene(s, 1); }), // Levelselection
        withModes([](Scene& s) { buildLevelSelectionScene(s, 0); }), // Levelselection 1
        withModes([](Scene& s) { buildLevelSelectionScene(s, 2); }), // Levelselection 2
        buildFullScreenInterstitialScene,                            // FullScrenInstertitial
        buildAdViewScene,                                            // AdViewScene
        buildRewardedVideoAdScene,                                   // RewardedVideoAdScene
        buildNativeAdScene,                                          // NativeAdScene
    };
    for (std::size_t i = 0; i < buildOrder.size(); ++i)
        engine.registerScene(std::string(buildOrder[i]), builders[i]);
}

} // namespace wp::content

// One builder per scene; each fills a freshly created scene with its objects.
#pragma once

#include "platform/scene.h"

namespace wp::content {

// A screen whose content is not built yet: a canvas with the scene's name as its title.
void buildTitleScreen(Scene& scene);

// "Splash", build index 0: the configuration singleton (ReaderXMLController) and the AdsCaller
// template of the ad placements.
void buildSplashScene(Scene& scene);

// "Vehicle Selection": the garage (CarSelection) with the vehicles of the level data on a stand.
void buildVehicleSelectionScene(Scene& scene);

// "Gameplay", build index 3: the level scene, built from the level data in the assets folder.
void buildGameplayScene(Scene& scene);

// "FullScrenInstertitial": the full-screen cross-promotion screen, opened additively.
void buildFullScreenInterstitialScene(Scene& scene);

} // namespace wp::content

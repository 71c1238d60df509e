// One builder per scene; each fills a freshly created scene with its objects.
#pragma once

#include "platform/scene.h"

namespace wp::content {

// A screen whose content is not built yet: a canvas with the scene's name as its title.
void buildTitleScreen(Scene& scene);

// "Splash", build index 0: the configuration singleton (ReaderXMLController) and the AdsCaller
// template of the ad placements.
void buildSplashScene(Scene& scene);

// "Main Menu": the shipped main menu (MainMenuScript) with its panels and the settings.
void buildMainMenuScene(Scene& scene);

// "Vehicle Selection": the garage (CarSelection) with the vehicles of the level data on a stand.
void buildVehicleSelectionScene(Scene& scene);

// "Gameplay", build index 3: the level scene, built from the level data in the assets folder.
void buildGameplayScene(Scene& scene);

// "Missions": the mode screen (MissionSelection).
void buildMissionsScene(Scene& scene);

// A level screen of `mode` (0 to 2): LevelSelection, LevelSelection1 or LevelSelection2.
// "Levelselection 1" holds mode 0, "Levelselection" mode 1 and "Levelselection 2" mode 2.
void buildLevelSelectionScene(Scene& scene, int mode);

// "FullScrenInstertitial": the full-screen cross-promotion screen, opened additively.
void buildFullScreenInterstitialScene(Scene& scene);

// The test placements' screens: "AdViewScene" (AdViewTest), "RewardedVideoAdScene"
// (RewardedVideoAdTest), "NativeAdScene" (a native banner block and InterstitialAdTest).
void buildAdViewScene(Scene& scene);
void buildRewardedVideoAdScene(Scene& scene);
void buildNativeAdScene(Scene& scene);

} // namespace wp::content

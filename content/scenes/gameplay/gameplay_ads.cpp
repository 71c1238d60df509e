// Native banner blocks and outcome-panel interstitials of the level scene.
#include "content/scenes/gameplay/gameplay_ads.h"

#include "adconfig/full_screen_promotion_on_return.h"
#include "ads/panel_interstitial.h"
#include "content/scenes/ads/native_banner_block.h"

namespace wp::content {

void addGameplayAds(Scene& s, const GameplayUi& ui) {
    // By the bottom of the screen, below the panels' 640 x 440 box (raised 30), on the dimmed
    // backdrop: 80 units clear of the buttons along the box's bottom.
    const menu::Rect underTheBox{{0.5f, 0.5f}, {0, -302}, {640, 100}};
    for (GameObject* panel : {ui.pausePanel, ui.successPanel, ui.failedPanel, ui.timeUpPanel})
        if (panel)
            buildNativeBannerBlock(s, *panel, underTheBox);
    for (GameObject* panel : {ui.successPanel, ui.failedPanel, ui.timeUpPanel})
        if (panel)
            panel->addComponent<PanelInterstitial>();
    // The main menu shows the promotion screen when the player comes back from a level.
    if (ui.canvas)
        ui.canvas->addComponent<LevelPlayedMark>();
}

} // namespace wp::content

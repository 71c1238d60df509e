// The interstitial test screen: load and show buttons for a fixed placement, every step on a
// status label, and the button to the banner test screen.
#pragma once

#include "platform/ads.h"
#include "platform/binding.h"
#include "platform/component.h"
#include "platform/ui.h"

#include <memory>

namespace wp {

class InterstitialAdTest : public Component {
    WP_COMPONENT(InterstitialAdTest)
public:
    std::shared_ptr<fb::InterstitialAd> interstitialAd; // the ad held, or none
    bool isLoaded = false;                              // loaded and not shown yet
    bool didClose = false;                              // the shown ad reported that it closed
    Ref<Label> statusLabel;                             // set in the scene

    void onDestroy() override;

    void LoadInterstitial();
    void ShowInterstitial();
    void NextScene();
};

} // namespace wp

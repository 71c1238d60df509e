// The interstitial placement: keeps one "fb" interstitial loaded (three identifiers from the ad
// configuration, tried in turn), shows it when asked and loads the next; also a rewarded video
// whose identifier is the store's "FBVideo_ID". Lives on the AdsCaller template's copy and
// survives scene loads.
#pragma once

#include "platform/ads.h"
#include "platform/binding.h"
#include "platform/component.h"
#include "platform/per_engine.h"

#include <memory>

namespace wp {

class FBEventHandler : public Component {
    WP_COMPONENT(FBEventHandler)
public:
    static PerEngine<Ref<FBEventHandler>> instance; // the newest placement created

    std::shared_ptr<fb::InterstitialAd> interstitialAd;   // the interstitial held, or none
    std::shared_ptr<fb::RewardedVideoAd> rewardedVideoAd; // the rewarded video held, or none
    bool is_Available_Interest = false;                   // an interstitial is loaded and not shown
    bool is_Available_RewardVideo = false;                // a rewarded video is loaded and not shown
    bool firstIDcheck = false;                            // the first interstitial identifier failed
    bool secondIDcheck = false;                           // the second one failed too

    // Becomes `instance` and keeps its object across scene loads.
    void awake() override;
    // Loads an interstitial when ads are on and the game runs on Android.
    void start() override;
    // Disposes the held interstitial; logs "InterstitialAdTest was destroyed!".
    void onDestroy() override;

    void LoadInterstitial();
    // Shows the loaded interstitial, if any, and loads the next at once.
    void ShowInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();
};

} // namespace wp

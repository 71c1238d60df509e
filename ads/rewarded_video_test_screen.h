// The rewarded-video test screen: load and show buttons for a fixed placement, every step on a
// status label, and the button to the native-ad test screen. It grants nothing.
#pragma once

#include "platform/ads.h"
#include "platform/binding.h"
#include "platform/component.h"
#include "platform/ui.h"

#include <memory>

namespace wp {

class RewardedVideoAdTest : public Component {
    WP_COMPONENT(RewardedVideoAdTest)
public:
    std::shared_ptr<fb::RewardedVideoAd> rewardedVideoAd; // the ad held, or none
    bool isLoaded = false;                                // loaded and not shown yet
    bool didClose = false;                                // the shown ad reported that it closed
    Ref<Label> statusLabel;                               // set in the scene

    void onDestroy() override;

    void LoadRewardedVideo();
    void ShowRewardedVideo();
    void NextScene();
};

} // namespace wp

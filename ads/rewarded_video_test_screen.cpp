// The rewarded-video test screen's handlers and status texts.
#include "ads/rewarded_video_test_screen.h"

#include "ads/placement_status.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace wp {

// Takes a rewarded video from load to show to close and reports server validation on the way.
// LoadRewardedVideo creates the ad and hooks its callbacks; onLoaded sets isLoaded, which
// ShowRewardedVideo requires and then clears, so a shown video has to be followed by a new load.
// didClose lets onScreenDestroyed tell an ordinary close from an interrupted one.
const ClassInfo RewardedVideoAdTest::info{"RewardedVideoAdTest",
                                          {WP_OP(LoadRewardedVideo), WP_OP(ShowRewardedVideo), WP_OP(NextScene)},
                                          {WP_FIELD(isLoaded), WP_FIELD(didClose), WP_FIELD(statusLabel)}};

void RewardedVideoAdTest::LoadRewardedVideo() {
    setStatus(statusLabel, "Loading rewardedVideo ad...");
    rewardedVideoAd = std::make_shared<fb::RewardedVideoAd>(std::string(testPlacementId));
    rewardedVideoAd->attach(gameObject());
    rewardedVideoAd->onLoaded = [this] {
        log::info("RewardedVideo ad loaded.");
        isLoaded = true;
        // Reset with each loaded video, so onScreenDestroyed judges this video and not the one
        // before.
        didClose = false;
        setStatus(statusLabel, "Ad loaded. Click show to present!");
    };
    rewardedVideoAd->onFailed = [this](const std::string& error) {
        log::info("RewardedVideo ad failed to load with error: " + error);
        setStatus(statusLabel, "RewardedVideo ad failed to load. Check console for details.");
    };
    rewardedVideoAd->onImpression = [] { log::info("RewardedVideo ad logged impression."); };
    rewardedVideoAd->onClicked = [] { log::info("RewardedVideo ad clicked."); };
    // Both validation results are only logged; they change neither the flags nor the status label.
    rewardedVideoAd->onValidated = [] { log::info("Rewarded video ad validated by server"); };
    rewardedVideoAd->onValidationFailed = [] {
        log::info("Rewarded video ad not validated, or no response from server");
    };
    rewardedVideoAd->onClosed = [this] {
        log::info("Rewarded video ad did close.");
        // The flag goes up before the dispose, so if that destroys the screen, onScreenDestroyed
        // stays silent.
        didClose = true;
        if (rewardedVideoAd)
            rewardedVideoAd->dispose();
    };
    rewardedVideoAd->onScreenDestroyed = [this] {
        if (!didClose) {
            log::info("Rewarded video activity destroyed without being closed first.");
            log::info("Game should resume. User should not get a reward.");
        }
    };
    rewardedVideoAd->load();
}

void RewardedVideoAdTest::ShowRewardedVideo() {
    if (!isLoaded) {
        setStatus(statusLabel, "Ad not loaded. Click load to request an ad.");
        return;
    }
    if (!rewardedVideoAd) {
        log::error("ShowRewardedVideo: no rewarded video is held");
        return;
    }
    rewardedVideoAd->show();
    // Cleared once the video is shown, so a second press asks for a load instead of showing the
    // same video again.
    isLoaded = false;
    setStatus(statusLabel, "");
}

void RewardedVideoAdTest::NextScene() { engine().loadScene("NativeAdScene"); }

void RewardedVideoAdTest::onDestroy() {
    if (rewardedVideoAd)
        rewardedVideoAd->dispose();
    log::info("RewardedVideoAdTest was destroyed!");
}

} // namespace wp

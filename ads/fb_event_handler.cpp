// The interstitial placement's identifier chain, its handlers and the rewarded video.
#include "ads/fb_event_handler.h"

#include "adconfig/reader_xml_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

namespace wp {

// clang-format off
const ClassInfo FBEventHandler::info{"FBEventHandler",
    {WP_OP(LoadInterstitial), WP_OP(ShowInterstitial), WP_OP(LoadRewardedVideo), WP_OP(ShowRewardedVideo)},
    {WP_STATIC(instance), WP_FIELD(is_Available_Interest), WP_FIELD(is_Available_RewardVideo),
     WP_FIELD(firstIDcheck), WP_FIELD(secondIDcheck)}};
// clang-format on

PerEngine<Ref<FBEventHandler>> FBEventHandler::instance;

void FBEventHandler::awake() {
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

void FBEventHandler::start() {
    is_Available_Interest = false;
    is_Available_RewardVideo = false;
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    // A missing configuration counts as ads on. The rewarded video is not loaded here; it waits
    // for a call to LoadRewardedVideo.
    const bool adsOff = config && config->Ads_Purchase;
    if (!adsOff && engine().app().platform == AppPlatform::android)
        LoadInterstitial();
}

void FBEventHandler::onDestroy() {
    if (interstitialAd)
        interstitialAd->dispose();
    log::info("InterstitialAdTest was destroyed!");
}

void FBEventHandler::LoadInterstitial() {
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    std::string id;
    // The flags record which identifiers have failed: both false gives FB_InterId, only the first
    // true gives FB_2InterId, both true gives FB_3InterId.
    if (config)
        id = !firstIDcheck ? config->FB_InterId : !secondIDcheck ? config->FB_2InterId : config->FB_3InterId;
    interstitialAd = std::make_shared<fb::InterstitialAd>(id);
    interstitialAd->attach(gameObject());
    interstitialAd->onLoaded = [this] {
        log::info("Interstitial ad fb loaded.");
        // Success restarts the chain, so the next load tries FB_InterId first even if this ad came
        // from the second or third identifier.
        firstIDcheck = false;
        secondIDcheck = false;
        is_Available_Interest = true;
    };
    interstitialAd->onFailed = [this](const std::string& error) {
        log::info("Interstitial ad fb failed to load with error: " + error);
        is_Available_Interest = false;
        // Each failure moves one identifier on and loads again. After the third there is no retry,
        // and both flags stay set, so a later LoadInterstitial asks for FB_3InterId again until a
        // load succeeds.
        if (!firstIDcheck) {
            firstIDcheck = true;
            LoadInterstitial();
        } else if (!secondIDcheck) {
            secondIDcheck = true;
            LoadInterstitial();
        }
    };
    interstitialAd->onImpression = [] { log::info("Interstitial ad fb logged impression."); };
    interstitialAd->onClicked = [] { log::info("Interstitial ad fb clicked."); };
    interstitialAd->load();
}

void FBEventHandler::ShowInterstitial() {
    // A call while a load is still running, or after the chain has failed, does nothing and is not
    // remembered for later.
    if (!is_Available_Interest)
        return;
    if (!interstitialAd) {
        log::error("ShowInterstitial: no interstitial is held");
        return;
    }
    interstitialAd->show();
    // The flag must be cleared before the next load starts; clearing it afterwards could wipe out
    // an onLoaded that had already reported the new ad.
    is_Available_Interest = false;
    LoadInterstitial();
}

void FBEventHandler::LoadRewardedVideo() {
    // The identifier is read from the store at each load, so a changed value takes effect with the
    // next one.
    rewardedVideoAd = std::make_shared<fb::RewardedVideoAd>(engine().store().getString("FBVideo_ID"));
    rewardedVideoAd->attach(gameObject());
    rewardedVideoAd->onLoaded = [this] {
        log::info("RewardedVideo ad loaded.");
        is_Available_RewardVideo = true;
    };
    // There is no chain of identifiers here: a failure leaves the flag false until
    // LoadRewardedVideo is called again.
    rewardedVideoAd->onFailed = [this](const std::string& error) {
        log::info("RewardedVideo ad failed to load with error: " + error);
        is_Available_RewardVideo = false;
    };
    rewardedVideoAd->onImpression = [] { log::info("RewardedVideo ad logged impression."); };
    rewardedVideoAd->onClicked = [] { log::info("RewardedVideo ad clicked."); };
    rewardedVideoAd->load();
}

void FBEventHandler::ShowRewardedVideo() {
    if (!is_Available_RewardVideo)
        return;
    if (!rewardedVideoAd) {
        log::error("ShowRewardedVideo: no rewarded video is held");
        return;
    }
    rewardedVideoAd->show();
    // As with the interstitial, the flag is cleared before the reload so that it can only describe
    // the new ad.
    is_Available_RewardVideo = false;
    LoadRewardedVideo();
}

} // namespace wp

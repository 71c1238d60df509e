// The interstitial test screen's handlers and status texts.
#include "ads/interstitial_test_screen.h"

#include "ads/placement_status.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace wp {

// Takes an interstitial from load to show to close, one button press at a time. LoadInterstitial
// creates the ad and hooks its callbacks; onLoaded sets isLoaded, which ShowInterstitial requires
// and then clears, so a shown ad has to be followed by a new load. didClose passes from onClosed
// to onScreenDestroyed.
const ClassInfo InterstitialAdTest::info{"InterstitialAdTest",
                                         {WP_OP(LoadInterstitial), WP_OP(ShowInterstitial), WP_OP(NextScene)},
                                         {WP_FIELD(isLoaded), WP_FIELD(didClose), WP_FIELD(statusLabel)}};

void InterstitialAdTest::LoadInterstitial() {
    setStatus(statusLabel, "Loading interstitial ad...");
    interstitialAd = std::make_shared<fb::InterstitialAd>(std::string(testPlacementId));
    interstitialAd->attach(gameObject());
    interstitialAd->onLoaded = [this] {
        log::info("Interstitial ad loaded.");
        isLoaded = true;
        // Cleared for each loaded ad; a value left from the previous one would hide the message
        // about a screen destroyed without a close.
        didClose = false;
        setStatus(statusLabel, "Ad loaded. Click show to present!");
    };
    interstitialAd->onFailed = [this](const std::string& error) {
        log::info("Interstitial ad failed to load with error: " + error);
        setStatus(statusLabel, "Interstitial ad failed to load. Check console for details.");
    };
    interstitialAd->onImpression = [] { log::info("Interstitial ad logged impression."); };
    interstitialAd->onClicked = [] { log::info("Interstitial ad clicked."); };
    interstitialAd->onClosed = [this] {
        log::info("Interstitial ad did close.");
        // Set before the ad is disposed, so a screen destroyed as a result already counts as
        // closed.
        didClose = true;
        if (interstitialAd)
            interstitialAd->dispose();
    };
    interstitialAd->onScreenDestroyed = [this] {
        if (!didClose) {
            log::info("Interstitial activity destroyed without being closed first.");
            log::info("Game should resume.");
        }
    };
    interstitialAd->load();
}

void InterstitialAdTest::ShowInterstitial() {
    // This also covers a load still in progress: the status label asks for a load and nothing is
    // shown.
    if (!isLoaded) {
        setStatus(statusLabel, "Ad not loaded. Click load to request an ad.");
        return;
    }
    if (!interstitialAd) {
        log::error("ShowInterstitial: no interstitial is held");
        return;
    }
    interstitialAd->show();
    isLoaded = false;
    setStatus(statusLabel, "");
}

void InterstitialAdTest::NextScene() { engine().loadScene("AdViewScene"); }

void InterstitialAdTest::onDestroy() {
    if (interstitialAd)
        interstitialAd->dispose();
    log::info("InterstitialAdTest was destroyed!");
}

} // namespace wp

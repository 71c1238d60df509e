// The start-up ad: one "fb" interstitial shown as soon as it loads, tried with the three
// interstitial ids in turn, then the StartApp network's automatic-mode ad.
#include "adconfig/reader_xml_controller.h"

#include "platform/log.h"

namespace wp {

void ReaderXMLController::AdEventListenerfirstImplementation::onReceiveAd(startapp::StartAppAd& ad) {
    log::info("Ad received");
    // The display listener is a member of this event listener, so it lives as long as the
    // controller's adfirstEventListener.
    ad.showAd(adDisplayListener);
}

void ReaderXMLController::AdEventListenerfirstImplementation::onFailedToReceiveAd(startapp::StartAppAd&) {
    // StartApp is the last resort, so nothing further is tried.
    log::info("Ad failed to receive");
}

void ReaderXMLController::AdDisplayListenerfirstImplementation::adHidden(startapp::StartAppAd&) {
    log::info("Ad Hidden");
}
void ReaderXMLController::AdDisplayListenerfirstImplementation::adDisplayed(startapp::StartAppAd&) {
    log::info("Ad Displayed");
}
void ReaderXMLController::AdDisplayListenerfirstImplementation::adClicked(startapp::StartAppAd&) {
    log::info("Ad Clicked");
}

// The target of the delayed call that parsing_done schedules by name.
void ReaderXMLController::show_startappadd() { load_fbadfirst(); }

std::string ReaderXMLController::get_fbid() const {
    // The flags count failures: none gives FB_InterId, the first alone FB_2InterId, both
    // FB_3InterId.
    if (!firstIDcheck)
        return FB_InterId;
    return secondIDcheck ? FB_3InterId : FB_2InterId;
}

void ReaderXMLController::load_fbadfirst() {
    // Each attempt gets a new ad object, and its handlers are set before load so that no result
    // can arrive without one.
    interstitialAd = std::make_shared<fb::InterstitialAd>(get_fbid());
    interstitialAd->attach(gameObject());
    interstitialAd->onLoaded = [this] {
        log::info("Interstitial ad fb loaded.");
        interstitialAd->show();
    };
    interstitialAd->onFailed = [this](const std::string& error) {
        log::info("Interstitial ad fb failed to load with error: " + error);
        if (!firstIDcheck) {
            // The flag must be set before the retry, because get_fbid reads it to pick the next
            // id. Nothing here clears it, so a later call starts from the id reached.
            firstIDcheck = true;
            load_fbadfirst();
        } else if (!secondIDcheck) {
            secondIDcheck = true;
            load_fbadfirst();
        } else {
            // Held in a member so that the ad outlives this callback while it loads.
            startAppAd_ = std::make_shared<startapp::StartAppAd>();
            startAppAd_->loadAd(*adfirstEventListener, false);
        }
    };
    interstitialAd->onImpression = [] {};
    interstitialAd->onClicked = [] {};
    interstitialAd->load();
}

} // namespace wp

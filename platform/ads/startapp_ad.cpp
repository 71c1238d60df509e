// The "StartApp" network's automatic-mode interstitial and its two listeners.
#include "platform/ads.h"

namespace wp::startapp {

// Keeps one listener for load results and another for display events, and deliver routes each
// event to the one concerned. Both are held as plain pointers, so a listener must outlive the
// events it may still receive. A load has to complete before showAd accepts the ad.
void StartAppAd::loadAd(AdEventListener& listener, bool /*use3D*/) {
    events_ = &listener;
    requestLoad("startapp load");
}

bool StartAppAd::showAd(AdDisplayListener& listener) {
    networks().record("startapp show");
    // A refused show is still recorded, but leaves the previous display listener and shown_
    // untouched.
    if (!isLoaded())
        return false;
    // Set before present, so that an event delivered from then on finds its listener.
    display_ = &listener;
    shown_ = true;
    networks().present(*this, ShownAd::Kind::startApp, {ads::Event::hidden});
    return true;
}

void StartAppAd::deliver(ads::Event event, const std::string&) {
    switch (event) {
    case ads::Event::loaded:
        if (events_)
            events_->onReceiveAd(*this);
        break;
    case ads::Event::failed:
        if (events_)
            events_->onFailedToReceiveAd(*this);
        break;
    case ads::Event::displayed:
        if (display_)
            display_->adDisplayed(*this);
        break;
    case ads::Event::hidden:
        if (display_)
            display_->adHidden(*this);
        break;
    case ads::Event::clicked:
        if (display_)
            display_->adClicked(*this);
        break;
    default: break;
    }
}

} // namespace wp::startapp

// The "fb" network's ad objects: interstitial, rewarded video, native banner and banner view.
#include "platform/ads.h"

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace wp::fb {
namespace {

using Handler = std::function<void()>;

// The handlers an ad of this network offers, by event; null where the ad has none.
struct Handlers {
    // These point at the ad's own members and are filled in for a single dispatch() call, so
    // handlers the game replaces between events are picked up.
    const Handler* loaded = nullptr;
    const std::function<void(const std::string&)>* failed = nullptr;
    const Handler* impression = nullptr;
    const Handler* clicked = nullptr;
    const Handler* closed = nullptr;
    const Handler* screenDestroyed = nullptr;
    const Handler* validated = nullptr;
    const Handler* validationFailed = nullptr;
};

void run(const Handler* handler) {
    // Two different absences: a null pointer means this kind of ad has no such handler, an empty
    // function that the game has not set it.
    if (handler && *handler)
        (*handler)();
}

// Runs the handler of `event`, if the ad has one and it is set.
void dispatch(const Handlers& h, ads::Event event, const std::string& text) {
    switch (event) {
    case ads::Event::loaded: run(h.loaded); break;
    case ads::Event::failed:
        if (h.failed && *h.failed)
            (*h.failed)(text);
        break;
    case ads::Event::impression: run(h.impression); break;
    case ads::Event::clicked: run(h.clicked); break;
    case ads::Event::closed: run(h.closed); break;
    case ads::Event::screenDestroyed: run(h.screenDestroyed); break;
    case ads::Event::validated: run(h.validated); break;
    case ads::Event::validationFailed: run(h.validationFailed); break;
    // Events without a handler here are ignored. NativeBannerAd takes mediaDownloaded out before
    // it gets this far.
    default: break;
    }
}

std::optional<std::vector<std::uint8_t>> readPicture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty one gives an empty vector and is
    // left to the decoder.
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// [SECTION] Interstitial

void InterstitialAd::load() { requestLoad("fb interstitial load " + placementId_); }

bool InterstitialAd::show() {
    // Logged before the check, so a refused show leaves a line too.
    networks().record("fb interstitial show");
    if (!isLoaded())
        return false;
    // Makes isLoaded() false, so a second show() returns false until load() clears the flag.
    shown_ = true;
    // The events listed are queued in this order when the ad closes, not now.
    networks().present(*this, ShownAd::Kind::interstitial, {ads::Event::closed, ads::Event::screenDestroyed});
    return true;
}

void InterstitialAd::dispose() { markDisposed(); }

void InterstitialAd::deliver(ads::Event event, const std::string& text) {
    // Handlers left out, such as validated, stay null and their events do nothing.
    dispatch({.loaded = &onLoaded,
              .failed = &onFailed,
              .impression = &onImpression,
              .clicked = &onClicked,
              .closed = &onClosed,
              .screenDestroyed = &onScreenDestroyed},
             event, text);
}

// [SECTION] Rewarded video

void RewardedVideoAd::load() { requestLoad("fb rewarded load " + placementId_); }

bool RewardedVideoAd::show() {
    networks().record("fb rewarded show");
    if (!isLoaded())
        return false;
    shown_ = true;
    // validated comes first, so the game hears of the reward before the close. It is posted by
    // closeShown(), whether the player or the timer closed the ad.
    networks().present(*this, ShownAd::Kind::rewarded,
                       {ads::Event::validated, ads::Event::closed, ads::Event::screenDestroyed});
    return true;
}

void RewardedVideoAd::dispose() { markDisposed(); }

void RewardedVideoAd::deliver(ads::Event event, const std::string& text) {
    dispatch({.loaded = &onLoaded,
              .failed = &onFailed,
              .impression = &onImpression,
              .clicked = &onClicked,
              .closed = &onClosed,
              .screenDestroyed = &onScreenDestroyed,
              .validated = &onValidated,
              .validationFailed = &onValidationFailed},
             event, text);
}

// [SECTION] Native banner

void NativeBannerAd::load() {
    // Everything from the previous load goes before the new request. Raising the round makes
    // events still queued for an older decode recognisable: they carry "1" while the ad is at 2.
    media_ = false;
    icon_.reset();
    iconDecoding_.reset();
    ++mediaRound_;
    requestLoad("fb native load " + placementId_, true);
}

void NativeBannerAd::registerViewsForInteraction(GameObject& iconView, GameObject& callToActionView) {
    iconView_ = &iconView;
    networks().registerNativeViews(*this, &iconView, &callToActionView);
    // Shows the icon at once if the media came before the views; otherwise showMedia() does it
    // when they arrive.
    showIcon();
}

void NativeBannerAd::showIcon() {
    // Called from both sides, views and media, so either may still be missing; it does nothing
    // until both are there.
    if (!icon_)
        return;
    if (GameObject* view = iconView_.get())
        if (RawImage* image = view->getComponent<RawImage>()) {
            image->texture = icon_;
            image->color = {1, 1, 1, 1};
        }
}

// loaded_ turns true when the loaded event is delivered and false at the next load(), so the texts
// are empty in between.
std::string NativeBannerAd::advertiserName() const { return loaded_ ? content_.title : std::string(); }
std::string NativeBannerAd::sponsoredTranslation() const { return loaded_ ? "Sponsored" : std::string(); }
std::string NativeBannerAd::callToAction() const {
    if (!loaded_)
        return {};
    // Without a package there is no game to install: the ad is the publisher's page or the plain
    // card of more games.
    return content_.package.empty() ? "See games" : "Install";
}

void NativeBannerAd::dispose() { markDisposed("fb native dispose"); }

// The icon decodes on the pictures' worker: the network's event starts it, and the ad posts the
// event again to itself, with the load's round as its text, each frame until the decode is done.
void NativeBannerAd::receiveMedia(const std::string& round) {
    const std::string thisRound = std::to_string(mediaRound_);
    // Empty text is the network's own event, which starts the work. The ad's own repeats carry the
    // round: in round 2, "" starts the decode and each "2" after it checks on the result.
    if (round.empty()) {
        if (content_.icon.empty())
            return showMedia(houseCardIcon()); // no picture of its own: a card, never a bare square
        std::optional<std::vector<std::uint8_t>> bytes = readPicture(content_.icon);
        if (!bytes) {
            log::error("fb native " + placementId_ + ": media download failed: cannot read " + content_.icon.string());
            // A failure ends the round: nothing is posted again and onMediaDownloaded does not
            // run, though the ad stays loaded with its texts.
            return;
        }
        iconDecoding_ = decodeImageInBackground(std::move(*bytes));
    } else if (round != thisRound || !iconDecoding_) {
        return; // the decode of an earlier load
    } else if (iconDecoding_->done()) {
        // Taken out of the member, so a further event of this round finds no decode and is
        // dropped; the local keeps the result alive to the end of the block.
        const std::shared_ptr<const PictureDecoding> decoded = std::exchange(iconDecoding_, nullptr);
        if (!decoded->texture()) {
            log::error("fb native " + placementId_ + ": media download failed: " + decoded->error());
            return;
        }
        return showMedia(decoded->texture());
    }
    // Reached after starting a decode and while one is still running. A posted event waits for a
    // later frame, so this checks once per frame without blocking.
    networks().post(*this, ads::Event::mediaDownloaded, thisRound);
}

void NativeBannerAd::showMedia(std::shared_ptr<const Texture> icon) {
    // Kept in the ad, so views registered later can still get the icon.
    icon_ = std::move(icon);
    media_ = true;
    // Before the handler, which can then count on the icon being in place if the views are
    // registered.
    showIcon();
    run(&onMediaDownloaded);
}

void NativeBannerAd::deliver(ads::Event event, const std::string& text) {
    if (event == ads::Event::mediaDownloaded)
        return receiveMedia(text); // runs onMediaDownloaded once the icon shows
    dispatch({.loaded = &onLoaded, .failed = &onFailed, .impression = &onImpression, .clicked = &onClicked}, event,
             text);
}

// [SECTION] Banner view

void AdView::load() { requestLoad("fb banner load " + placementId_); }

void AdView::show(Position edge) {
    position_ = edge;
    // Works before the load is done as well: the network keeps the entry and lists the banner once
    // the ad is loaded. Showing again replaces the entry, which is how a banner moves.
    networks().showBanner(*this, static_cast<int>(edge), offsetY_, height_);
}

void AdView::show(double offsetY) {
    position_ = Position::custom;
    // Remembered, so offsetY() still returns it after a later show at an edge.
    offsetY_ = offsetY;
    networks().showBanner(*this, static_cast<int>(Position::custom), offsetY, height_);
}

void AdView::dispose() { markDisposed(); }

void AdView::deliver(ads::Event event, const std::string& text) {
    // The same four handlers as the native banner, without its media step, since load() asks for
    // no media.
    dispatch({.loaded = &onLoaded, .failed = &onFailed, .impression = &onImpression, .clicked = &onClicked}, event,
             text);
}

} // namespace wp::fb

// The ad networks of one engine: requests, event delivery, the full-screen ad on screen, native
// views and banners, and the house-ad content of filled loads.
#include "platform/ads.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdk_log.h"

#include <algorithm>
#include <cctype>

namespace wp {
namespace {

// "com.example.night_racer" -> "Night racer": the last part of the package, readable.
std::string titleOf(std::string_view package) {
    // A package without a dot is taken whole.
    std::string title(
        package.substr(package.find_last_of('.') == std::string_view::npos ? 0 : package.find_last_of('.') + 1));
    std::replace(title.begin(), title.end(), '_', ' ');
    // Empty when the package is empty or ends in a dot; there is then no first letter to raise.
    if (!title.empty())
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

} // namespace

// [SECTION] Client

namespace ads {

Client::Client(std::string placementId) : placementId_(std::move(placementId)) {}

AdNetworks& Client::networks() const { return engine().extension<AdNetworks>(); }

void Client::attach(GameObject& object) {
    object_ = &object;
    // Kept apart from object_, which reads null both for an ad never attached and for one whose
    // object is gone; frame() drops events only in the second case.
    attached_ = true;
}

void Client::requestLoad(std::string line, bool media) {
    AdNetworks& n = networks();
    n.record(std::move(line));
    // Cleared before the request is answered: isLoaded() stays false until frame() delivers the
    // loaded event, and an ad that was already shown can be shown again after a new load.
    loaded_ = false;
    shown_ = false;
    n.answerLoad(*this, media);
}

void Client::markDisposed(std::string line) {
    // A repeated dispose stops here, so the log line and the backend's dispose call happen once
    // per ad.
    if (disposed_)
        return;
    disposed_ = true;
    AdNetworks& n = networks();
    if (!line.empty())
        n.record(std::move(line));
    n.forget(*this);
}

} // namespace ads

// [SECTION] Networks

AdNetworks::AdNetworks(Engine& engine) : engine_(engine), autoClose_(engine.config().headless) {}

void AdNetworks::setBackend(std::shared_ptr<AdBackend> backend) {
    if (backend_)
        backend_->frame();
    backend_ = std::move(backend);
}

void AdNetworks::record(std::string line) { engine_.extension<SdkLog>().record(std::move(line)); }

void AdNetworks::post(ads::Client& ad, ads::Event event, std::string text, double delay) {
    const Time& t = engine_.time();
    // Stamped with the current frame and time for the test in frame(): an event posted in frame 10
    // without delay goes out in frame 11 at the earliest. The weak reference means that a waiting
    // event does not keep its ad alive.
    pending_.push_back({ad.weak_from_this(), event, std::move(text), t.frameCount, t.realtimeSinceStartup + delay});
}

// Games with the wanted pictures first, in turn; then any listed game (or the publisher's page)
// as a card; this game never.
HouseAd AdNetworks::pickContent(bool wantPicture, bool wantIcon) {
    std::vector<Promotion> listed;
    if (promotions_)
        for (Promotion& p : promotions_())
            if (p.package != App::packageId() && (!p.package.empty() || !p.link.empty()))
                listed.push_back(std::move(p));
    std::vector<Promotion> usable;
    for (const Promotion& p : listed)
        if ((!wantPicture || !p.picture.empty()) && (!wantIcon || !p.icon.empty()))
            usable.push_back(p);
    // No game has all the wanted pictures, so every listed one becomes a candidate, and its
    // pictures are cleared below even if it has one of another kind.
    const bool cards = usable.empty();
    if (cards)
        usable = listed;
    if (usable.empty())
        return {{}, std::string(moreGames), {}, {}, {}};
    // One counter serves all loads, and the list is asked for anew each time, so the index is
    // wrapped by the current size: with three candidates, a counter of 4 picks index 1. It does
    // not advance when there is nothing to promote.
    Promotion& p = usable[nextPromotion_++ % usable.size()];
    HouseAd ad{p.package, p.title.empty() ? titleOf(p.package) : p.title, p.picture, p.icon, p.link};
    if (cards) {
        ad.picture.clear();
        ad.icon.clear();
    }
    return ad;
}

void AdNetworks::answerLoad(ads::Client& ad, bool media) {
    // A backend takes over the decision entirely: the fill rule below is not asked, and nothing is
    // posted here.
    if (backend_) {
        backend_->load(ad, media);
        return;
    }
    if (!fill_.fills(ad.placementId())) {
        post(ad, ads::Event::failed, std::string(ad.placementId().empty() ? emptyPlacement : noFill));
        return;
    }
    fillLoad(ad, media);
    // Posted after loaded, so the ad hears of its load first. The event's empty text is what tells
    // NativeBannerAd::receiveMedia to start a decode.
    if (media)
        post(ad, ads::Event::mediaDownloaded);
}

void AdNetworks::fillLoad(ads::Client& ad, bool media) {
    // A load with media needs an icon, any other a full-screen picture. The content is set at
    // once, while loaded_ turns true only when the event is delivered.
    ad.content_ = pickContent(!media, media);
    post(ad, ads::Event::loaded);
}

void AdNetworks::present(ads::Client& ad, ShownAd::Kind kind, std::vector<ads::Event> closing) {
    // One full-screen ad at a time: the earlier one's closing events are queued ahead of the new
    // one's impression.
    if (shown_)
        closeShown();
    shown_ = ShownAd{kind, ad.content_, engine_.time().realtimeSinceStartup};
    // A strong reference, so the ad can still receive its events if the game lets go of it while
    // it is on screen.
    shownAd_ = ad.shared_from_this();
    closing_ = std::move(closing);
    if (backend_)
        backend_->show(ad);
    post(ad, ads::Event::impression);
    if (kind == ShownAd::Kind::startApp)
        post(ad, ads::Event::displayed);
}

void AdNetworks::closeShown() {
    if (!shown_)
        return;
    shown_.reset();
    // Posting only queues, so no handler runs inside this loop. It must come before shownAd_ is
    // reset, since the events are addressed through it.
    for (const ads::Event event : closing_)
        post(*shownAd_, event);
    shownAd_.reset(); // an ad the game let go ends here, its closing events with it
    closing_.clear();
}

void AdNetworks::clickShown() {
    if (!shown_)
        return;
    // A click leaves the ad on screen; closing it remains a separate step.
    post(*shownAd_, ads::Event::clicked);
    if (const std::string url = shown_->content.storeUrl(); !url.empty())
        engine_.app().openUrl(url);
}

void AdNetworks::clickAd(ads::Client& ad) {
    if (!ad.isLoaded())
        return;
    post(ad, ads::Event::clicked);
    if (const std::string url = ad.content_.storeUrl(); !url.empty())
        engine_.app().openUrl(url);
}

void AdNetworks::registerNativeViews(ads::Client& ad, GameObject* icon, GameObject* callToAction) {
    // Registering again replaces the ad's earlier views, so an ad has one entry at most.
    std::erase_if(native_, [&](const NativeViews& v) { return v.ad.lock().get() == &ad; });
    native_.push_back({ad.weak_from_this(), icon, callToAction});
}

std::vector<AdNetworks::NativeViews> AdNetworks::nativeViews() const {
    std::vector<NativeViews> live;
    // Filtered at each call: views registered before the load finishes appear here once the loaded
    // event is delivered, and drop out while the ad reloads.
    for (const NativeViews& v : native_)
        if (const auto ad = v.ad.lock(); ad && ad->isLoaded())
            live.push_back(v);
    return live;
}

void AdNetworks::showBanner(ads::Client& ad, int position, double offsetY, int height) {
    std::erase_if(banners_, [&](const ShownBanner& b) { return b.ad.lock().get() == &ad; });
    banners_.push_back({ad.weak_from_this(), ad.content_, position, offsetY, height});
}

std::vector<AdNetworks::ShownBanner> AdNetworks::banners() const {
    std::vector<ShownBanner> live;
    for (const ShownBanner& b : banners_)
        if (const auto ad = b.ad.lock(); ad && ad->isLoaded())
            live.push_back({b.ad, ad->content_, b.position, b.offsetY, b.height});
    return live;
}

void AdNetworks::forget(const ads::Client& ad) {
    if (backend_)
        backend_->dispose(ad);
    // Matches entries whose ad has expired as well, so they are cleared along the way.
    const auto same = [&](const auto& entry) {
        const auto held = entry.ad.lock();
        return !held || held.get() == &ad;
    };
    std::erase_if(native_, same);
    std::erase_if(banners_, same);
    std::erase_if(pending_, same);
}

void AdNetworks::frame(float, float) {
    if (backend_)
        backend_->frame();
    const Time& t = engine_.time();
    // The small tolerance keeps rounding from delaying the close by a frame. The closing events
    // posted here carry the current frame number, so they are delivered in a later frame.
    if (shown_ && autoClose_ && t.realtimeSinceStartup - shown_->since >= autoCloseSeconds - 1e-9)
        closeShown();
    if (pending_.empty())
        return;
    // Handlers may load, show or dispose ads, which changes pending_; the loop therefore walks a
    // batch of its own.
    std::vector<Pending> batch;
    batch.swap(pending_);
    std::vector<Pending> waiting;
    for (Pending& p : batch) {
        // Holds the ad through its handler, even if the handler drops the game's last reference to
        // it.
        const std::shared_ptr<ads::Client> ad = p.ad.lock();
        // forget() clears pending_ but cannot reach this batch, so an ad disposed by an earlier
        // handler in the same frame is caught here.
        if (!ad || ad->disposed_)
            continue;
        GameObject* object = ad->object_.get();
        if (ad->attached_ && !object)
            continue; // its object is gone
        const bool due = p.afterFrame < t.frameCount && p.due <= t.realtimeSinceStartup + 1e-9;
        // An inactive object delays its ad's events instead of losing them; they are tried again
        // on later frames, and other ads' events may overtake them.
        if (!due || (object && !object->activeInHierarchy())) {
            waiting.push_back(std::move(p));
            continue;
        }
        // Set before the handler runs, so that onLoaded can show the ad straight away.
        if (p.event == ads::Event::loaded)
            ad->loaded_ = true;
        ad->deliver(p.event, p.text);
    }
    // Events posted while delivering come after the ones still waiting.
    waiting.insert(waiting.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_ = std::move(waiting);
    // Reached only in frames that had events to go through; nativeViews() and banners() skip
    // expired ads by themselves in the meantime.
    std::erase_if(native_, [](const NativeViews& v) { return v.ad.expired(); });
    std::erase_if(banners_, [](const ShownBanner& b) { return b.ad.expired(); });
}

} // namespace wp

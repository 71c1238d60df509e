// The ad adapters on the real virtual machine, and their answers.
#include "platform/jni/jvm_ads.h"

#include "platform/jni/jvm_ad_events.h"
#include "platform/jni/jvm_calls.h"
#include "platform/log.h"

namespace wp::jni {
namespace {

// The adapter class of an ad object and its constructor's arguments.
JavaObject makeAdapter(ads::Client& ad, int handle) {
    if (auto* banner = dynamic_cast<fb::AdView*>(&ad))
        return create("com.wreckpark.ads.FbAdView", {handle, ad.placementId(), banner->height()});
    if (dynamic_cast<startapp::StartAppAd*>(&ad))
        return create("com.wreckpark.ads.StartAppAd", {handle});
    if (dynamic_cast<fb::NativeBannerAd*>(&ad))
        return create("com.wreckpark.ads.FbNativeBannerAd", {handle, ad.placementId()});
    if (dynamic_cast<fb::RewardedVideoAd*>(&ad))
        return create("com.wreckpark.ads.FbRewardedVideoAd", {handle, ad.placementId()});
    return create("com.wreckpark.ads.FbInterstitialAd", {handle, ad.placementId()});
}

} // namespace

JvmAdBackend::JvmAdBackend(AdNetworks& networks) : networks_(networks) {
    bindGameClasses();
    (void)takeAdEvents(); // answers meant for an earlier run
}

void JvmAdBackend::setFill(std::string_view rule) {
    (void)AdFill::parse(rule); // the same texts as the built-in backend
    (void)callStatic("com.wreckpark.ads.AdNetwork", "setFill", {std::string(rule)});
}

JvmAdBackend::Adapter* JvmAdBackend::adapterOf(ads::Client& ad) {
    for (auto& [handle, adapter] : adapters_)
        if (adapter.ad.lock().get() == &ad)
            return &adapter;
    return nullptr;
}

void JvmAdBackend::load(ads::Client& ad, bool media) {
    try {
        Adapter* adapter = adapterOf(ad);
        if (!adapter) {
            const int handle = nextHandle_++;
            const JavaObject made = makeAdapter(ad, handle);
            adapter = &adapters_[handle];
            adapter->ad = ad.weak_from_this();
            adapter->object = GlobalRef(env(), javaObjectOf(made));
        }
        adapter->media = media;
        JvmObject(env(), adapter->object.get()).call("load", {});
        // The stand-ins answer on their own threads at once; wait for that, so the answer comes in
        // the next frame whenever in this frame the load was asked for.
        (void)callStatic("com.wreckpark.ads.AdNetwork", "settle");
        postAnswers();
    } catch (const JavaError& e) {
        networks_.post(ad, ads::Event::failed, e.what());
    }
}

void JvmAdBackend::show(ads::Client& ad) {
    Adapter* adapter = adapterOf(ad);
    if (!adapter)
        return;
    try {
        JvmObject(env(), adapter->object.get()).call(dynamic_cast<startapp::StartAppAd*>(&ad) ? "showAd" : "show", {});
    } catch (const JavaError&) {
        // Logged; the game's own screen shows the ad all the same.
    }
}

void JvmAdBackend::dispose(const ads::Client& ad) {
    for (auto it = adapters_.begin(); it != adapters_.end(); ++it) {
        if (it->second.ad.lock().get() != &ad)
            continue;
        try {
            JvmObject(env(), it->second.object.get()).call("dispose", {});
        } catch (const JavaError&) {
        }
        adapters_.erase(it);
        return;
    }
}

void JvmAdBackend::postAnswers() {
    for (AdEventMessage& answer : takeAdEvents()) {
        auto it = adapters_.find(answer.ad);
        if (it == adapters_.end())
            continue;
        const std::shared_ptr<ads::Client> ad = it->second.ad.lock();
        if (!ad)
            continue;
        const auto event = static_cast<ads::Event>(answer.event);
        if (event == ads::Event::loaded)
            networks_.fillLoad(*ad, it->second.media);
        else
            networks_.post(*ad, event, std::move(answer.text));
    }
}

void JvmAdBackend::frame() {
    postAnswers();
    std::erase_if(adapters_, [](const auto& entry) { return entry.second.ad.expired(); });
}

void useJvmAds(AdNetworks& networks, std::string_view rule) {
    if (auto* current = dynamic_cast<JvmAdBackend*>(networks.backend())) {
        current->setFill(rule);
        return;
    }
    auto backend = std::make_shared<JvmAdBackend>(networks);
    backend->setFill(rule);
    networks.setBackend(std::move(backend));
}

} // namespace wp::jni

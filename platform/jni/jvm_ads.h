// The ad clients' backend on the real virtual machine: every ad object of the game gets a Java
// adapter (com.wreckpark.ads: FbInterstitialAd, FbRewardedVideoAd, FbNativeBannerAd, FbAdView,
// StartAppAd) that loads, shows and disposes it. The adapters answer on their networks' Java
// threads; the answers are queued and posted to the game's ad objects on the main thread, so they
// arrive in the frame after the request, as the built-in backend's do.
#pragma once

#include "platform/ads.h"
#include "platform/jni/jni_env.h"

#include <map>
#include <memory>
#include <string_view>

namespace wp::jni {

class JvmAdBackend : public AdBackend {
public:
    explicit JvmAdBackend(AdNetworks& networks);

    // The desktop stand-ins' rule ("fail", "fill" or "fill:ID[,ID...]") from the next request on.
    // Throws std::invalid_argument for another text.
    void setFill(std::string_view rule);

    void load(ads::Client& ad, bool media) override;
    void show(ads::Client& ad) override;
    void dispose(const ads::Client& ad) override;
    void frame() override;

    // Adapters held for ad objects that are still alive (for leak checks).
    [[nodiscard]] std::size_t adapterCount() const { return adapters_.size(); }

private:
    struct Adapter {
        std::weak_ptr<ads::Client> ad;
        GlobalRef object;
        bool media = false;
    };
    Adapter* adapterOf(ads::Client& ad);
    void postAnswers();

    AdNetworks& networks_;
    int nextHandle_ = 1;
    std::map<int, Adapter> adapters_;
};

// Makes the virtual machine's adapters the backend of `networks` with this rule ("fail", "fill",
// "fill:ID..."); throws std::invalid_argument for a bad rule, JvmUnavailable without a JDK.
void useJvmAds(AdNetworks& networks, std::string_view rule);

} // namespace wp::jni

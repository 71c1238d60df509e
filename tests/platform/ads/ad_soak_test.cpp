// A soak of the ad clients: 10,000 cycles of create, load, show and dispose (every format, and
// ads let go or whose object is destroyed mid-load) leave the heap and the networks' queues flat.
#include "platform/ads.h"

#include "platform/game_object.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace wp {
namespace {

struct Listener : startapp::AdEventListener, startapp::AdDisplayListener {
    void onReceiveAd(startapp::StartAppAd& ad) override { ad.showAd(*this); }
    void onFailedToReceiveAd(startapp::StartAppAd&) override {}
    void adHidden(startapp::StartAppAd&) override {}
    void adDisplayed(startapp::StartAppAd&) override {}
    void adClicked(startapp::StartAppAd&) override {}
};

TEST(AdSoakTest, TenThousandLoadShowDisposeCyclesLeaveMemoryFlat) {
    test::TempDir dir;
    // As a window run, the long-lived case (headless runs keep every request for the runner).
    Engine engine{{.dataDir = dir.path(), .headless = false}};
    engine.registerScene("Menu", [](Scene& s) { s.create("Holder"); });
    engine.start();
    AdNetworks& networks = engine.extension<AdNetworks>();
    networks.setFill(AdFill::parse("fill:inter,native,startapp"));
    GameObject& holder = *engine.find("Holder");
    Listener listener;
    int loaded = 0;

    const auto cycle = [&] {
        auto inter = std::make_shared<fb::InterstitialAd>("inter");
        inter->attach(holder);
        inter->onLoaded = [&] { ++loaded; };
        inter->load();
        auto native = std::make_shared<fb::NativeBannerAd>("native");
        native->attach(holder);
        native->onLoaded = [&, n = native.get()] { n->registerViewsForInteraction(holder, holder); };
        native->load();
        auto failing = std::make_shared<fb::RewardedVideoAd>("video"); // fails; let go before its answer
        failing->load();
        GameObject& doomed = engine.createObject("Doomed"); // destroyed with its load in flight
        auto orphan = std::make_shared<fb::InterstitialAd>("inter");
        orphan->attach(doomed);
        orphan->load();
        doomed.setActive(false);
        engine.destroy(doomed);
        auto startApp = std::make_shared<startapp::StartAppAd>();
        startApp->loadAd(listener);
        failing.reset();
        engine.tick(1.0f / 60);
        inter->show();
        engine.tick(1.0f / 60);
        inter->dispose();
        native->dispose();
        engine.tick(1.0f / 60);
    };

    for (int i = 0; i < 200; ++i) // warm up: containers reach their working size
        cycle();
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 10'000; ++i)
        cycle();
    const std::size_t after = mallinfo2().uordblks;

    EXPECT_EQ(loaded, 10'200);
    EXPECT_LE(networks.pendingEvents(), 4u);
    EXPECT_TRUE(networks.nativeViews().empty());
    // Flat: a leak of one small object per cycle would grow the heap by hundreds of kilobytes.
    EXPECT_LT(after, before + std::size_t{64} * 1024)
        << "heap in use grew from " << before << " to " << after << " bytes";
}

} // namespace
} // namespace wp

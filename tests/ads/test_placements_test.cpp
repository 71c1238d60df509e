// The test placements on the real ad clients: status texts, logs, closing, the banner's positions
// and the chain of their screens.
#include "ads/banner_test_screen.h"
#include "ads/interstitial_test_screen.h"
#include "ads/rewarded_video_test_screen.h"

#include "platform/ui.h"
#include "tests/ads/ads_fixture.h"

namespace wp {
namespace {

// Calls the test screens' operations directly and reads status texts, logs and requests after the
// steps. A load changes the status line within the call, while its answer arrives in the next
// frame, so a test runs one frame between loading and showing. Unlike FBEventHandler, the
// interstitial screen requests no new ad when it shows one. NextScene comes last in a test,
// because it leads to the destruction of the screen and the placement reference must not be used
// afterwards.
class TestPlacementsTest : public test::AdsTest {
protected:
    // Puts the component on an object named after its type and gives it a Label object of its own,
    // so several placements in one test do not overwrite each other's status.
    template <class T>
    T& placement() {
        GameObject& o = engine_->createObject(std::string(T::info.name()));
        T& t = o.addComponent<T>();
        t.statusLabel = &engine_->createObject("Status").addComponent<Label>();
        return t;
    }
    // The change takes effect some frame after the request, so this runs at most five frames,
    // stops as soon as the name matches and fails if it does not.
    void runUntilScene(const char* name) {
        for (int i = 0; i < 5 && engine_->activeSceneName() != name; ++i)
            frames();
        EXPECT_EQ(engine_->activeSceneName(), name);
    }
};

TEST_F(TestPlacementsTest, InterstitialLoadsShowsOnceAndClosesQuietly) {
    fill("fill");
    InterstitialAdTest& t = placement<InterstitialAdTest>();
    t.ShowInterstitial();
    EXPECT_EQ(t.statusLabel->text, "Ad not loaded. Click load to request an ad.");
    t.LoadInterstitial();
    EXPECT_EQ(t.statusLabel->text, "Loading interstitial ad...");
    frames();
    EXPECT_EQ(t.statusLabel->text, "Ad loaded. Click show to present!");
    t.ShowInterstitial();
    EXPECT_EQ(t.statusLabel->text, "");
    // The first show used up the ad and asked for no other, so this one is refused like the one
    // before the load.
    t.ShowInterstitial();
    EXPECT_EQ(t.statusLabel->text, "Ad not loaded. Click load to request an ad.");
    // 125 frames of 1/60 s are about 2.08 s, long enough for the shown ad to close by itself.
    frames(125);
    EXPECT_TRUE(t.didClose);
    EXPECT_EQ(newLog(),
              (std::vector<std::string>{"info: Interstitial ad loaded.", "info: Interstitial ad logged impression.",
                                        "info: Interstitial ad did close."}))
        << "closed and disposed: the screen's destruction logs nothing";
    EXPECT_EQ(newRequests(),
              (std::vector<std::string>{"fb interstitial load YOUR_PLACEMENT_ID", "fb interstitial show"}));
    t.NextScene();
    runUntilScene("AdViewScene");
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: InterstitialAdTest was destroyed!"}));
}

TEST_F(TestPlacementsTest, FailedLoadsSayWhyOnTheStatusLine) {
    fill("fail");
    InterstitialAdTest& inter = placement<InterstitialAdTest>();
    RewardedVideoAdTest& video = placement<RewardedVideoAdTest>();
    AdViewTest& banner = placement<AdViewTest>();
    inter.LoadInterstitial();
    video.LoadRewardedVideo();
    banner.LoadBanner();
    EXPECT_EQ(banner.statusLabel->text, "Loading Banner...");
    // One frame answers the three loads in the order they were made, which the log below repeats.
    frames();
    EXPECT_EQ(inter.statusLabel->text, "Interstitial ad failed to load. Check console for details.");
    EXPECT_EQ(video.statusLabel->text, "RewardedVideo ad failed to load. Check console for details.");
    EXPECT_EQ(banner.statusLabel->text, "Banner failed to load with error: No fill");
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: Interstitial ad failed to load with error: No fill",
                                                  "info: RewardedVideo ad failed to load with error: No fill",
                                                  "info: Banner failed to load with error: No fill"}));
}

TEST_F(TestPlacementsTest, RewardedVideoIsValidatedThenCloses) {
    fill("fill");
    RewardedVideoAdTest& t = placement<RewardedVideoAdTest>();
    t.LoadRewardedVideo();
    EXPECT_EQ(t.statusLabel->text, "Loading rewardedVideo ad...");
    frames();
    t.ShowRewardedVideo();
    frames(125);
    EXPECT_EQ(newLog(), (std::vector<std::string>{
                            "info: RewardedVideo ad loaded.", "info: RewardedVideo ad logged impression.",
                            "info: Rewarded video ad validated by server", "info: Rewarded video ad did close."}));
    t.NextScene();
    runUntilScene("NativeAdScene");
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: RewardedVideoAdTest was destroyed!"}));
}

TEST_F(TestPlacementsTest, BannerCyclesItsPositionsAndKeepsThemWhenTheDeviceTurns) {
    fill("fill");
    engine_->input().screenSize = {1280, 720};
    AdViewTest& t = placement<AdViewTest>();
    t.LoadBanner();
    frames();
    EXPECT_EQ(t.statusLabel->text, "Banner loaded");
    // Checks that exactly one banner is on screen and returns its place; with none, the pair {-1,
    // 0.0} makes the caller's comparison fail instead of reading an empty list.
    const auto shown = [&] {
        const auto banners = engine_->extension<AdNetworks>().banners();
        EXPECT_EQ(banners.size(), 1u);
        return banners.empty() ? std::pair{-1, 0.0} : std::pair{banners[0].position, banners[0].offsetY};
    };
    EXPECT_EQ(shown(), (std::pair{0, 100.0}));
    t.ChangePosition();
    EXPECT_EQ(shown().first, 1);
    t.ChangePosition();
    EXPECT_EQ(shown().first, 2);
    // Turned to portrait: still at the bottom.
    engine_->input().screenSize = {720, 1280};
    // The component notices the turn in a frame: 720 by 1280 is taller than wide, hence portrait.
    frames();
    EXPECT_EQ(shown().first, 2);
    EXPECT_EQ(t.currentDeviceOrientation, DeviceOrientation::portrait);
    // From 2 the cycle wraps to 0.
    t.ChangePosition();
    EXPECT_EQ(shown(), (std::pair{0, 100.0}));
    // A new load replaces the banner: one on screen.
    t.LoadBanner();
    frames();
    EXPECT_EQ(shown(), (std::pair{0, 100.0}));
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb banner load IMG_16_9_APP_INSTALL#2026122401_4242",
                                                       "fb banner load IMG_16_9_APP_INSTALL#2026122401_4242"}));
    t.NextScene();
    runUntilScene("RewardedVideoAdScene");
    EXPECT_TRUE(engine_->extension<AdNetworks>().banners().empty());
    const auto lines = newLog();
    // Earlier lines from the loads are still unread here, so just the last one is compared.
    EXPECT_EQ(lines.back(), "info: AdViewTest was destroyed!");
}

} // namespace
} // namespace wp

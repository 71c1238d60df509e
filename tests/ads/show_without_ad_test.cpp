// Every Show operation with its "loaded" flag forced on but no ad held (the flags are public and
// the runner can set them): nothing is shown, nothing crashes, one error is logged.
#include "ads/fb_event_handler.h"
#include "ads/interstitial_test_screen.h"
#include "ads/rewarded_video_test_screen.h"

#include "platform/ui.h"
#include "tests/ads/ads_fixture.h"

#include <functional>

namespace wp {
namespace {

// Runs one test body over four Show operations, each described by a name, an action and the
// expected error. The body first clears both logs, then lets the action add the placement, raise
// its flag and call Show before a frame has passed. Show gets past the flag, finds no ad and logs
// the error; the exact log and the empty request list prove that nothing else was logged or
// requested.
struct ShowCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::function<void(GameObject&)> forceFlagAndShow;
    // Without the "error: " prefix, which the test body adds before comparing.
    const char* error;
};

// AdsTest already derives from ::testing::Test, so the parameter comes in through the interface
// alone; TestWithParam would bring in a second Test base.
class ShowWithoutAdTest : public test::AdsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowWithoutAdTest, DoesNothingAndLogsOneError) {
    // Replaces the Android engine that SetUp started.
    startRun(AppPlatform::desktop); // the interstitial placement loads nothing by itself here
    fill("fill");
    GameObject& o = engine_->createObject("Placement");
    // The two screen placements take this Label as their status line through withStatus.
    o.addComponent<Label>();
    frames();
    newLog();
    newRequests();
    GetParam().forceFlagAndShow(o);
    // The extra frames let the placement start, so a load or a repeated error would still be
    // caught.
    frames(3);
    EXPECT_EQ(newLog(), (std::vector<std::string>{std::string("error: ") + GetParam().error}));
    EXPECT_TRUE(newRequests().empty());
}

// Adds the placement and gives it the Label that o must already carry; the caller runs Show after
// that, with the status line in place.
template <class T>
T& withStatus(GameObject& o) {
    T& t = o.addComponent<T>();
    t.statusLabel = o.getComponent<Label>();
    return t;
}

INSTANTIATE_TEST_SUITE_P(Placements, ShowWithoutAdTest,
                         ::testing::Values(ShowCase{"FBEventHandlerInterstitial",
                                                    [](GameObject& o) {
                                                        FBEventHandler& p = o.addComponent<FBEventHandler>();
                                                        p.is_Available_Interest = true;
                                                        p.ShowInterstitial();
                                                    },
                                                    "ShowInterstitial: no interstitial is held"},
                                           ShowCase{"FBEventHandlerRewardedVideo",
                                                    [](GameObject& o) {
                                                        FBEventHandler& p = o.addComponent<FBEventHandler>();
                                                        p.is_Available_RewardVideo = true;
                                                        p.ShowRewardedVideo();
                                                    },
                                                    "ShowRewardedVideo: no rewarded video is held"},
                                           ShowCase{"InterstitialAdTest",
                                                    [](GameObject& o) {
                                                        InterstitialAdTest& t = withStatus<InterstitialAdTest>(o);
                                                        t.isLoaded = true;
                                                        t.ShowInterstitial();
                                                    },
                                                    "ShowInterstitial: no interstitial is held"},
                                           ShowCase{"RewardedVideoAdTest",
                                                    [](GameObject& o) {
                                                        RewardedVideoAdTest& t = withStatus<RewardedVideoAdTest>(o);
                                                        t.isLoaded = true;
                                                        t.ShowRewardedVideo();
                                                    },
                                                    "ShowRewardedVideo: no rewarded video is held"}),
                         [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace wp

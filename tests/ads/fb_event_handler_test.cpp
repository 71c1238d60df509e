// The interstitial placement on the real ad clients: the identifier chain, show-and-reload, the
// rewarded video, and when it loads nothing.
#include "ads/fb_event_handler.h"

#include "platform/store.h"
#include "tests/ads/ads_fixture.h"

#include <algorithm>

namespace wp {
namespace {

// Drives the interstitial placement frame by frame and compares its requests and log lines. The
// component asks for its ad in its first frame, not when it is added, and an answer arrives a
// frame later, so the frame counts follow the chain: with inter_1 refused, frame 1 asks for it,
// frame 2 asks for inter_2 and frame 3 has the ad. Fill rules are set before those frames run.
// Showing uses up the held ad and at once requests the next.
class FBEventHandlerTest : public test::AdsTest {
protected:
    FBEventHandler& placement() {
        GameObject& o = engine_->createObject("AdsCaller");
        return o.addComponent<FBEventHandler>();
    }
};

TEST_F(FBEventHandlerTest, ThreeFailuresWalkTheIdentifiersThenStop) {
    fill("fail");
    FBEventHandler& p = placement();
    // Four frames suffice for the start and three refusals; the other six would reveal a fourth
    // request.
    frames(10);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb interstitial load inter_1", "fb interstitial load inter_2",
                                                       "fb interstitial load inter_3"}));
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: Interstitial ad fb failed to load with error: No fill",
                                                  "info: Interstitial ad fb failed to load with error: No fill",
                                                  "info: Interstitial ad fb failed to load with error: No fill"}));
    EXPECT_FALSE(p.is_Available_Interest);
    p.ShowInterstitial();
    frames(3);
    EXPECT_TRUE(newRequests().empty()) << "exhausted: show does nothing";
    // An explicit load retries the third identifier.
    p.LoadInterstitial();
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb interstitial load inter_3"}));
}

TEST_F(FBEventHandlerTest, SuccessWithTheSecondIdentifierResetsTheChain) {
    fill("fill:inter_2");
    FBEventHandler& p = placement();
    frames(3);
    EXPECT_TRUE(p.is_Available_Interest);
    // Both flags false put the chain back at its start, which is why the reload below asks for
    // inter_1 and not inter_2.
    EXPECT_FALSE(p.firstIDcheck);
    EXPECT_FALSE(p.secondIDcheck);
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: Interstitial ad fb failed to load with error: No fill",
                                                  "info: Interstitial ad fb loaded."}));
    // Drops the two load requests made so far, so that the next list holds just what the two shows
    // cause.
    newRequests();
    // Shown twice in one frame: shown once, and the next load starts from the first identifier.
    p.ShowInterstitial();
    p.ShowInterstitial();
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb interstitial show", "fb interstitial load inter_1"}));
    ASSERT_NE(engine_->extension<AdNetworks>().shown(), nullptr);
    // The same frame answers the reload: the rule fills inter_2 alone, so inter_1 is refused and
    // its line follows the impression.
    frames();
    // The shown ad, let go for the next one, still reports its impression from the screen.
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: Interstitial ad fb logged impression.",
                                                  "info: Interstitial ad fb failed to load with error: No fill"}));
}

TEST_F(FBEventHandlerTest, ShowBeforeTheLoadFinishedDoesNothing) {
    fill("fill");
    FBEventHandler& p = placement();
    frames(); // started, the load requested
    p.ShowInterstitial();
    frames(3);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb interstitial load inter_1"}));
    EXPECT_TRUE(p.is_Available_Interest);
    EXPECT_EQ(engine_->extension<AdNetworks>().shown(), nullptr);
}

TEST_F(FBEventHandlerTest, NothingLoadsWithAdsOffOrOffAndroid) {
    fill("fill");
    config().Ads_Purchase = true;
    placement();
    frames(3);
    EXPECT_TRUE(newRequests().empty());
    EXPECT_TRUE(newLog().empty());

    // A new engine comes with a new configuration object and new ad clients, so the flag set above
    // no longer applies and the fill rule has to be set again.
    startRun(AppPlatform::desktop);
    fill("fill");
    placement();
    frames(3);
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(FBEventHandlerTest, NewerPlacementTakesOverAndBothSurviveSceneLoads) {
    fill("fill");
    FBEventHandler& first = placement();
    FBEventHandler& second = placement();
    EXPECT_EQ(FBEventHandler::instance.get(), &second);
    engine_->loadScene("Other");
    frames(3);
    EXPECT_TRUE(first.is_Available_Interest);
    EXPECT_TRUE(second.is_Available_Interest);
    // Each placement holds an ad of its own, so the older one can show too although instance
    // points to the newer.
    first.ShowInterstitial();
    second.ShowInterstitial();
    EXPECT_EQ(std::count(sdk().begin(), sdk().end(), "fb interstitial show"), 2);
}

TEST_F(FBEventHandlerTest, RewardedVideoUsesTheStoredIdentifierWithoutRetry) {
    fill("fill:video_7");
    FBEventHandler& p = placement();
    p.LoadRewardedVideo(); // "FBVideo_ID" absent: the empty identifier
    frames(3);
    EXPECT_FALSE(p.is_Available_RewardVideo);
    engine_->store().setString("FBVideo_ID", "video_7");
    p.LoadRewardedVideo();
    frames();
    EXPECT_TRUE(p.is_Available_RewardVideo);
    p.ShowRewardedVideo();
    std::vector<std::string> requests = newRequests();
    // The interstitial chain runs in the same frames and is refused by this rule, so its requests
    // are filtered out before comparing.
    std::erase_if(requests, [](const std::string& r) { return r.find("rewarded") == std::string::npos; });
    // The first entry ends in a space because the identifier is empty, and no repeat of it
    // follows; the show asks for video_7 again.
    EXPECT_EQ(requests, (std::vector<std::string>{"fb rewarded load ", "fb rewarded load video_7", "fb rewarded show",
                                                  "fb rewarded load video_7"}));
    const auto lines = newLog();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "info: RewardedVideo ad failed to load with error: Empty placement id"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info: RewardedVideo ad loaded."), lines.end());
}

TEST_F(FBEventHandlerTest, DestroyedPlacementDisposesAndDropsItsEvents) {
    fill("fill");
    FBEventHandler& p = placement();
    engine_->destroy(p.gameObject()); // at the end of the frame that starts it and asks for the load
    // After these frames p refers to a destroyed component, so the checks read the logs and the
    // event queue instead.
    frames(3);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb interstitial load inter_1"}));
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: InterstitialAdTest was destroyed!"}));
    EXPECT_EQ(engine_->extension<AdNetworks>().pendingEvents(), 0u);
}

} // namespace
} // namespace wp

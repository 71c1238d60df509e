// The ad networks' clients on their backends: which loads fill, when events arrive, shown ads
// closing, the request log, events dropped for ads and objects that are gone, house-ad content.
#include "platform/ads.h"

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/sdk_log.h"
#include "platform/ui.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace wp {
namespace {

// Exercises the ad clients against a simulated backend held by the engine's AdNetworks extension.
// A test picks which ids fill, loads and shows ads, and steps the engine; answers and later events
// arrive during those frames through callbacks, which append to a shared list that is compared in
// order. Requests are logged separately, so what was asked can be told from what was reported. A
// full-screen ad stays on screen until its time is up or the test closes it, and the content of
// filled ads comes from the promotions a test supplies.
class AdNetworksTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::clear();
        log::setEcho(false);
        engine_.registerScene("Menu", [](Scene& s) { s.create("Holder"); });
        engine_.start();
    }

    AdNetworks& networks() { return engine_.extension<AdNetworks>(); }
    void useFill(std::string_view text) { networks().setFill(AdFill::parse(text)); }
    GameObject& holder() { return *engine_.find("Holder"); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine_.tick(1.0f / 60);
            // A decode started in this frame ends before the next one, however busy the machine.
            waitForPictures(std::chrono::steady_clock::now() + std::chrono::seconds(10));
        }
    }
    std::vector<std::string> requests() { return engine_.extension<SdkLog>().lines(); }

    // An interstitial on the holder whose events are written to `events`.
    std::shared_ptr<fb::InterstitialAd> interstitial(const std::string& id) {
        auto ad = std::make_shared<fb::InterstitialAd>(id);
        // Ties delivery to the holder: events wait while that object is inactive.
        ad->attach(holder());
        // The callbacks capture the fixture and not the ad, so the ad never owns itself and a test
        // can let it go by resetting its pointer.
        ad->onLoaded = [this] { events_.push_back("loaded"); };
        ad->onFailed = [this](const std::string& e) { events_.push_back("failed " + e); };
        ad->onImpression = [this] { events_.push_back("impression"); };
        ad->onClicked = [this] { events_.push_back("clicked"); };
        ad->onClosed = [this] { events_.push_back("closed"); };
        ad->onScreenDestroyed = [this] { events_.push_back("destroyed"); };
        return ad;
    }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    std::vector<std::string> events_;
};

TEST(AdFillTest, WhichLoadsFill) {
    struct Case {
        const char* rule;
        const char* id;
        bool fills;
    };
    // An empty id is refused even under a plain fill. With a list only the names in it fill, and
    // startapp is matched like an ad id.
    const Case cases[] = {
        {"fail", "a", false},
        {"fill", "a", true},
        {"fill", "", false},
        {"fill:a,startapp", "a", true},
        {"fill:a,startapp", "startapp", true},
        {"fill:a,startapp", "b", false},
        {"fill:a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdFill::parse(c.rule).fills(c.id), c.fills) << c.rule << " " << c.id;
    // A list may not be empty nor have an empty entry at either end, and the keywords are
    // case-sensitive.
    for (const char* bad : {"", "full", "fill:", "fill:a,", "fill:,a", "FILL"})
        EXPECT_THROW((void)AdFill::parse(bad), std::invalid_argument) << bad;
}

TEST_F(AdNetworksTest, LoadsAnswerInTheNextFrame) {
    struct Case {
        const char* fill;
        const char* id;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"fail", "inter_1", {"failed No fill"}},         {"fill", "inter_1", {"loaded"}},
        {"fill:inter_2", "inter_1", {"failed No fill"}}, {"fill:inter_2", "inter_2", {"loaded"}},
        {"fill", "", {"failed Empty placement id"}},
    };
    for (const Case& c : cases) {
        // The list is shared by the cases, so the previous answer has to go before the next load
        // is judged.
        events_.clear();
        useFill(c.fill);
        auto ad = interstitial(c.id);
        ad->load();
        // Nothing may be reported from inside load itself; the answer comes with the next tick.
        EXPECT_TRUE(events_.empty()) << c.fill;
        frames();
        EXPECT_EQ(events_, c.events) << c.fill << " " << c.id;
        EXPECT_EQ(ad->isLoaded(), c.events.front() == "loaded");
        frames(3);
        EXPECT_EQ(events_.size(), 1u) << "one answer per load";
    }
}

TEST_F(AdNetworksTest, ShownInterstitialReportsImpressionAndClosesTwoSecondsLater) {
    useFill("fill");
    auto ad = interstitial("inter_1");
    // A refused show is still logged as a request, which is why the list at the end holds three
    // shows although the ad was on screen once.
    EXPECT_FALSE(ad->show()) << "not loaded yet";
    ad->load();
    frames();
    ASSERT_TRUE(ad->show());
    // Showing spends the load: the ad no longer counts as loaded, and the second show is refused.
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show()) << "a shown ad shows once";
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(networks().shown(), nullptr);
    EXPECT_EQ(networks().shown()->kind, ShownAd::Kind::interstitial);
    frames();
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "impression"}));
    frames(118); // 1.98 s after the show
    EXPECT_EQ(events_.size(), 2u);
    ASSERT_NE(networks().shown(), nullptr);
    // 1 + 118 + 3 = 122 frames, about 2.03 s, so the ad passes its two seconds here. Closed is
    // reported before destroyed.
    frames(3);
    EXPECT_EQ(networks().shown(), nullptr);
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "impression", "closed", "destroyed"}));
    EXPECT_EQ(requests(), (std::vector<std::string>{"fb interstitial show", "fb interstitial load inter_1",
                                                    "fb interstitial show", "fb interstitial show"}));
}

TEST_F(AdNetworksTest, EventsOfAdsAndObjectsThatAreGoneAreDropped) {
    useFill("fill");
    // Let go before the answer.
    auto dropped = interstitial("a");
    dropped->load();
    // Resetting the pointer before the tick means the pending answer finds no ad to report to.
    dropped.reset();
    // Disposed before the answer.
    auto disposed = interstitial("b");
    disposed->load();
    // The test still owns this ad, so it is the dispose, and not a lost pointer, that silences it.
    disposed->dispose();
    // Its object destroyed before the answer (inactive first, so that the answer waits).
    GameObject& other = engine_.createObject("Other");
    auto orphan = std::make_shared<fb::InterstitialAd>("c");
    orphan->attach(other);
    // Given a text of its own, so a stray answer could be told from those of the other two ads.
    orphan->onLoaded = [this] { events_.push_back("orphan loaded"); };
    orphan->load();
    other.setActive(false);
    engine_.destroy(other);
    frames(2);
    EXPECT_TRUE(events_.empty());
    // Dropped events must also leave the queue, or answers for ads that are gone would pile up
    // over a long session.
    EXPECT_EQ(networks().pendingEvents(), 0u);

    // Shown, then let go: it lives while on screen (its impression arrives), and ends with its
    // screen, reporting nothing more.
    auto shown = interstitial("d");
    shown->load();
    frames();
    shown->show();
    // A weak pointer watches the ad without keeping it alive, so after the reset only the
    // networks' own hold on it counts.
    std::weak_ptr<fb::InterstitialAd> watch = shown;
    shown.reset();
    frames(60);
    EXPECT_FALSE(watch.expired());
    // 60 frames were one second, within the ad's time on screen; 70 more make 130, about 2.17 s,
    // past its end.
    frames(70);
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "impression"}));
    EXPECT_EQ(networks().shown(), nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST_F(AdNetworksTest, EventsWaitWhileTheAttachedObjectIsInactive) {
    useFill("fill");
    auto ad = interstitial("a");
    ad->load();
    GameObject& object = holder();
    object.setActive(false);
    // The answer falls due in these frames and is kept, unlike one for a destroyed object, which
    // is dropped.
    frames(3);
    EXPECT_TRUE(events_.empty());
    object.setActive(true);
    frames();
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded"}));
}

TEST_F(AdNetworksTest, BackendSwitchesFromTheNextRequest) {
    auto first = interstitial("a");
    // No rule has been set yet, so this load gets the default, which fills nothing. The outcome is
    // settled when load is called, and the switch to fill before the tick does not change it.
    first->load(); // under fail
    useFill("fill");
    auto second = interstitial("a");
    second->load();
    frames();
    EXPECT_EQ(events_, (std::vector<std::string>{"failed No fill", "loaded"}));
}

TEST_F(AdNetworksTest, NativeBannerMediaFollowsTheLoadAndFillsTheIconView) {
    // A promotion with a cached icon: the banner advertises it and shows its icon.
    const auto iconPath = dir_ / "com.example.night_racer#icon.png";
    std::ofstream(iconPath, std::ios::binary) << test::twoPixelPngText();
    // The promotion gives no title, so the advertiser's name is derived from its package:
    // com.example.night_racer becomes Night racer.
    networks().setPromotions([&] { return std::vector<Promotion>{{"com.example.night_racer", {}, iconPath}}; });
    useFill("fill");
    GameObject& icon = engine_.createObject("Icon");
    RawImage& image = icon.addComponent<RawImage>();
    GameObject& button = engine_.createObject("Button");
    auto ad = std::make_shared<fb::NativeBannerAd>("native_1");
    ad->attach(holder());
    // Captures the local pointer by reference, so the ad does not own itself through its callback.
    // The variable must outlive the frames that can call it.
    ad->onLoaded = [&] {
        events_.push_back("loaded " + ad->advertiserName() + " / " + ad->sponsoredTranslation() + " / " +
                          ad->callToAction());
        ad->registerViewsForInteraction(icon, button);
        // Registering the views before the media has arrived must leave the image untouched; the
        // texture is set by the frame that reports media.
        EXPECT_EQ(image.texture, nullptr);
    };
    ad->onMediaDownloaded = [&] { events_.push_back("media"); };
    ad->onClicked = [&] { events_.push_back("clicked"); };
    // The icon decodes on the pictures' worker and shows in a later frame; no frame decodes.
    const std::uint64_t decodedBefore = picturesDecodedOnThisThread();
    ad->load();
    frames();
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded Night racer / Sponsored / Install"}));
    EXPECT_EQ(image.texture, nullptr);
    frames();
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded Night racer / Sponsored / Install", "media"}));
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(image.texture->width, 2);
    EXPECT_EQ(picturesDecodedOnThisThread(), decodedBefore);

    ASSERT_EQ(networks().nativeViews().size(), 1u);
    networks().clickAd(*ad);
    frames();
    EXPECT_EQ(events_.back(), "clicked");
    EXPECT_EQ(engine_.app().openedUrls(), (std::vector<std::string>{"market://details?id=com.example.night_racer"}));

    ad->dispose();
    // Disposing twice is allowed: the view is already gone, and the request log below holds a
    // single dispose for both calls.
    ad->dispose();
    EXPECT_TRUE(networks().nativeViews().empty());
    EXPECT_EQ(requests(), (std::vector<std::string>{"fb native load native_1", "fb native dispose"}));
}

TEST_F(AdNetworksTest, NativeBannerLoadedAgainWhileItsIconDecodesReportsTheNewMediaOnce) {
    const auto iconPath = dir_ / "com.example.night_racer#icon.png";
    std::ofstream(iconPath, std::ios::binary) << test::twoPixelPngText();
    networks().setPromotions([&] { return std::vector<Promotion>{{"com.example.night_racer", {}, iconPath}}; });
    useFill("fill");
    // No object is attached here and the events arrive all the same, so attaching is optional.
    auto ad = std::make_shared<fb::NativeBannerAd>("native_1");
    ad->onLoaded = [&] { events_.push_back("loaded"); };
    ad->onMediaDownloaded = [&] { events_.push_back("media"); };
    ad->load();
    frames(); // the first icon is on the worker
    // Loading again replaces the icon in progress. Both loads are answered, but the first icon
    // must not be reported when its decode ends, so media comes once.
    ad->load();
    frames(4);
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "loaded", "media"}));
    EXPECT_EQ(networks().pendingEvents(), 0u);
}

TEST_F(AdNetworksTest, NativeBannerWhoseMediaFailsLogsAndNeverReportsMedia) {
    const auto broken = dir_ / "com.example.broken#icon.png";
    // The file exists but is no image, so the load itself still succeeds and only the media step
    // fails, which shows in the log and not as an event.
    std::ofstream(broken) << "not a picture";
    networks().setPromotions([&] { return std::vector<Promotion>{{"com.example.broken", {}, broken}}; });
    useFill("fill");
    auto ad = std::make_shared<fb::NativeBannerAd>("native_1");
    ad->onLoaded = [&] { events_.push_back("loaded"); };
    ad->onMediaDownloaded = [&] { events_.push_back("media"); };
    const std::uint64_t decodedBefore = picturesDecodedOnThisThread();
    ad->load();
    frames(2);
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(picturesDecodedOnThisThread(), decodedBefore);
    ASSERT_FALSE(log::lines().empty());
    EXPECT_EQ(log::lines().back().level, log::Level::error);
    EXPECT_NE(log::lines().back().text.find("fb native native_1: media download failed"), std::string::npos);
}

TEST_F(AdNetworksTest, WithoutPromotionsAFilledAdIsACardOfMoreGamesThatOpensNothing) {
    useFill("fill");
    auto ad = interstitial("a");
    ad->load();
    frames();
    EXPECT_EQ(ad->content().title, "More games");
    // With no package there is no store page to lead to, so the click below is reported without
    // opening a URL.
    EXPECT_TRUE(ad->content().package.empty());
    EXPECT_TRUE(ad->content().picture.empty());
    ad->show();
    networks().clickShown();
    frames();
    EXPECT_EQ(events_.back(), "clicked");
    EXPECT_TRUE(engine_.app().openedUrls().empty());
    // Closes the ad without waiting out its two seconds; the events come in the same order as
    // after a timed close.
    networks().closeShown();
    frames();
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "impression", "clicked", "closed", "destroyed"}));
}

TEST_F(AdNetworksTest, HouseAdsNeverPromoteThisGameAndFallBackToCardsOfTheListedOnes) {
    useFill("fill");
    const std::string self(App::packageId());
    // This game comes first and has both pictures, so it would be the natural pick for either
    // format if it were not filtered out.
    std::vector<Promotion> listed{{self, "self.png", "self-icon.png"},
                                  {"com.example.night_racer", "racer.png", {}},
                                  {{}, {}, {}, "More games", "market://search?q=pub:Makers"}};
    networks().setPromotions([&] { return listed; });
    // A full-screen ad takes the game with a picture; a native one, wanting an icon none has,
    // becomes a card of a listed game or the publisher's page, in turn; never this game.
    auto full = interstitial("a");
    full->load();
    frames();
    EXPECT_EQ(full->content().package, "com.example.night_racer");
    EXPECT_EQ(full->content().picture, "racer.png");
    std::vector<std::string> links;
    // Four loads give the turn-taking room to reach both remaining entries; which of them comes
    // first is left open.
    for (int i = 0; i < 4; ++i) {
        auto native = std::make_shared<fb::NativeBannerAd>("n");
        native->load();
        frames();
        EXPECT_NE(native->content().package, self);
        EXPECT_TRUE(native->content().icon.empty() && native->content().picture.empty());
        links.push_back(native->content().storeUrl());
    }
    // An entry with a package links to its details page, while the one without a package uses the
    // link it was given.
    EXPECT_NE(std::find(links.begin(), links.end(), "market://details?id=com.example.night_racer"), links.end());
    EXPECT_NE(std::find(links.begin(), links.end(), "market://search?q=pub:Makers"), links.end());
    // The promotions callback reads this variable, so assigning to it changes what the next load
    // is offered. With only this game listed nothing is left to promote, and the plain card is
    // used.
    listed = {{self, "self.png", "self-icon.png"}};
    auto onlySelf = interstitial("b");
    onlySelf->load();
    frames();
    EXPECT_EQ(onlySelf->content().title, "More games");
    EXPECT_TRUE(onlySelf->content().storeUrl().empty());
}

TEST_F(AdNetworksTest, RewardedVideoValidatesBeforeItCloses) {
    useFill("fill");
    auto ad = std::make_shared<fb::RewardedVideoAd>("video");
    ad->onLoaded = [&] { events_.push_back("loaded"); };
    ad->onImpression = [&] { events_.push_back("impression"); };
    ad->onValidated = [&] { events_.push_back("validated"); };
    ad->onClosed = [&] { events_.push_back("closed"); };
    ad->onScreenDestroyed = [&] { events_.push_back("destroyed"); };
    ad->load();
    frames();
    ad->show();
    // 125 frames, about 2.08 s, cover the whole time on screen, so only the order is checked: the
    // validation must come before the close.
    frames(125);
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "impression", "validated", "closed", "destroyed"}));
    EXPECT_EQ(requests(), (std::vector<std::string>{"fb rewarded load video", "fb rewarded show"}));
}

// One object listens for both loading and display and writes a word for each callback. It refers
// to a vector owned elsewhere, which must outlive it.
struct Listener : startapp::AdEventListener, startapp::AdDisplayListener {
    std::vector<std::string>& events;
    explicit Listener(std::vector<std::string>& e) : events(e) {}
    void onReceiveAd(startapp::StartAppAd&) override { events.push_back("received"); }
    void onFailedToReceiveAd(startapp::StartAppAd&) override { events.push_back("not received"); }
    void adHidden(startapp::StartAppAd&) override { events.push_back("hidden"); }
    void adDisplayed(startapp::StartAppAd&) override { events.push_back("displayed"); }
    void adClicked(startapp::StartAppAd&) override { events.push_back("clicked"); }
};

TEST_F(AdNetworksTest, StartAppAdReceivedDisplayedHidden) {
    Listener listener(events_);
    // These ads are created without an id and the rule matches them under the name startapp.
    useFill("fill:startapp");
    auto ad = std::make_shared<startapp::StartAppAd>();
    ad->loadAd(listener);
    frames();
    ASSERT_TRUE(ad->showAd(listener));
    EXPECT_EQ(networks().shown()->kind, ShownAd::Kind::startApp);
    frames(125);
    EXPECT_EQ(events_, (std::vector<std::string>{"received", "displayed", "hidden"}));

    useFill("fill:other");
    // The same object can be loaded again after it was shown; the new rule does not name startapp,
    // so this load fails.
    ad->loadAd(listener);
    frames();
    EXPECT_EQ(events_.back(), "not received");
    EXPECT_EQ(requests(), (std::vector<std::string>{"startapp load", "startapp show", "startapp load"}));
}

TEST_F(AdNetworksTest, BannerViewShowsWhereItIsToldOnceLoaded) {
    useFill("fill");
    auto banner = std::make_shared<fb::AdView>("banner", fb::AdView::bannerHeight50);
    banner->load();
    // Unlike an interstitial's, a show before the load is done is remembered: the banner appears
    // at offset 100 once the answer arrives.
    banner->show(100.0);
    EXPECT_TRUE(networks().banners().empty()) << "nothing on screen before the load";
    frames();
    ASSERT_EQ(networks().banners().size(), 1u);
    // The position is recorded as a number: 0 after a show by offset, 2 for the bottom.
    EXPECT_EQ(networks().banners()[0].position, 0);
    EXPECT_EQ(networks().banners()[0].offsetY, 100.0);
    banner->show(fb::AdView::Position::bottom);
    // Showing the banner again moves it instead of adding a second one.
    ASSERT_EQ(networks().banners().size(), 1u);
    EXPECT_EQ(networks().banners()[0].position, 2);
    EXPECT_EQ(banner->position(), fb::AdView::Position::bottom);
    banner->dispose();
    EXPECT_TRUE(networks().banners().empty());
    // Only the load is logged; neither the two shows nor the dispose of a banner leave a line.
    EXPECT_EQ(requests(), (std::vector<std::string>{"fb banner load banner"}));
}

} // namespace
} // namespace wp

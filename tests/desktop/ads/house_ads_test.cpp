// House ads: what they draw and which input they take (display-free; the window itself is in
// tests/window/house_ads_window_test.cpp).
#include "desktop/ads/house_ads.h"

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace wp {
namespace {

// These tests put an ad up through the engine's ad networks, then ask HouseAds for its display
// list and hand it pointer events, with no window involved. An ad is loaded, given a frame and
// then shown; overlay() draws what is up, and handleInput() returns true when it took the input
// and false when the game should have it. Taking input changes the networks' state at once, but
// the ad's callbacks are checked only after another frame.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        engine_.registerScene("Menu", [](Scene& s) { s.create("Holder"); });
        engine_.start();
        networks().setFill(AdFill::parse("fill"));
    }
    AdNetworks& networks() { return engine_.extension<AdNetworks>(); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_.tick(1.0f / 60);
    }
    // The frame between load and show lets the load finish, as show() must succeed. The caller
    // keeps the returned pointer so that the ad lives through the test.
    std::shared_ptr<fb::InterstitialAd> shownInterstitial() {
        auto ad = std::make_shared<fb::InterstitialAd>("inter");
        ad->onClosed = [this] { closed_ = true; };
        ad->load();
        frames();
        EXPECT_TRUE(ad->show());
        return ad;
    }
    // A whole click in one batch, pressed and released at the same point.
    static std::vector<PointerEvent> releasedAt(Vec2 point) {
        return {{PointerEvent::Kind::down, mouseId, point}, {PointerEvent::Kind::up, mouseId, point}};
    }
    static bool hasText(const UiDisplayList& list, std::string_view text) {
        return std::any_of(list.items.begin(), list.items.end(),
                           [&](const UiItem& i) { return i.kind == UiItem::Kind::text && i.text == text; });
    }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    // Built from engine_, so it must be declared after it; it is then also destroyed first.
    HouseAds ads_{engine_};
    bool closed_ = false;
};

TEST_F(HouseAdsTest, FullScreenAdIsAPictureOrACardAndStaysUntilClosed) {
    auto ad = shownInterstitial();
    UiDisplayList list = ads_.overlay({1280, 720});
    EXPECT_TRUE(hasText(list, "More games")) << "no promotion: a card, never of this game";
    EXPECT_FALSE(hasText(list, "wreckpark"));
    EXPECT_TRUE(hasText(list, "X"));
    // 300 frames are five seconds, in which the ad must not close by itself.
    frames(300);
    EXPECT_NE(networks().shown(), nullptr) << "the window leaves closing to the player";

    // A click on the card opens nothing (there is no page to open) and keeps the ad up; the
    // close button closes it.
    EXPECT_TRUE(ads_.handleInput(releasedAt(ads_.adArea().bounds().at({0.5f, 0.5f})), false, {}));
    EXPECT_TRUE(engine_.app().openedUrls().empty());
    EXPECT_TRUE(ads_.handleInput(releasedAt(ads_.closeButton().bounds().at({0.5f, 0.5f})), false, {}));
    // The ad is down straight after the click, but closed_ is read only after the next frame,
    // which delivers onClosed.
    EXPECT_EQ(networks().shown(), nullptr);
    frames();
    EXPECT_TRUE(closed_);
    EXPECT_FALSE(ads_.handleInput(releasedAt({10, 10}), true, {})) << "nothing up: the game gets its input";
}

TEST_F(HouseAdsTest, PromotionPictureFillsTheScreenAndEscapeClosesIt) {
    const auto picture = dir_ / "com.example.racer%fulladd.png";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before anything can read it.
    std::ofstream(picture, std::ios::binary) << test::twoPixelPngText();
    networks().setPromotions([&] { return std::vector<Promotion>{{"com.example.racer", picture, {}}}; });
    auto ad = shownInterstitial();
    // The picture decodes on the pictures' worker; frames go on meanwhile and show it once done.
    UiDisplayList list;
    const auto isImage = [](const UiItem& i) { return i.kind == UiItem::Kind::image; };
    // Gives up after 2000 tries, each followed by a sleep of a millisecond, so a picture that
    // never decodes fails the assertion below instead of hanging the test.
    for (int frame = 0; frame < 2000 && std::none_of(list.items.begin(), list.items.end(), isImage); ++frame) {
        list = ads_.overlay({1280, 720});
        if (std::none_of(list.items.begin(), list.items.end(), isImage)) {
            EXPECT_FALSE(hasText(list, "wreckpark")) << "no card flashes up before the picture";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const auto image = std::find_if(list.items.begin(), list.items.end(), isImage);
    ASSERT_NE(image, list.items.end());
    EXPECT_EQ(image->texture->width, 2);
    // 1280 less 160 leaves 1120 across, give or take a pixel; the two-pixel picture is scaled up
    // to that.
    EXPECT_NEAR(image->quad.bounds().width(), 1280 - 160, 1) << "as wide as fits, keeping its shape";
    // No pointer events, only the escape flag, which closes the ad by itself.
    EXPECT_TRUE(ads_.handleInput({}, true, {}));
    EXPECT_EQ(networks().shown(), nullptr);
}

TEST_F(HouseAdsTest, BannerStripSitsWhereItIsShownAndTakesTaps) {
    auto banner = std::make_shared<fb::AdView>("banner", fb::AdView::bannerHeight50);
    // closed_ serves here as the mark that the banner was clicked.
    banner->onClicked = [this] { closed_ = true; };
    banner->load();
    frames();
    banner->show(fb::AdView::Position::bottom);
    UiDisplayList list = ads_.overlay({1280, 720});
    ASSERT_FALSE(list.items.empty());
    // The 50-high strip at the bottom of a 720-high screen starts at y = 670, so the tap at 700
    // hits it and the one at 300 goes to the game.
    EXPECT_FLOAT_EQ(list.items.front().quad.bounds().min.y, 720 - 50);
    EXPECT_TRUE(ads_.handleInput(releasedAt({640, 700}), false, {}));
    frames();
    EXPECT_TRUE(closed_);
    EXPECT_FALSE(ads_.handleInput(releasedAt({640, 300}), false, {}));
}

} // namespace
} // namespace wp

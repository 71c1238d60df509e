// The test placements' screens, one after the other: "AdViewScene" (banner), then
// "RewardedVideoAdScene", then "NativeAdScene" (a native banner block, and the interstitial test,
// whose next button leads back to the banner screen). The game's own screens never open them.
#include "content/scene_builders.h"

#include "ads/banner_test_screen.h"
#include "ads/interstitial_test_screen.h"
#include "ads/rewarded_video_test_screen.h"
#include "content/scenes/ads/native_banner_block.h"

namespace wp::content {
namespace {

using namespace menu;

// A screen with a title and a status line; returns its canvas.
GameObject& testScreen(Scene& s, const std::string& title, Label*& status, float statusY = 160) {
    GameObject& root = canvas(s);
    backing(stretched(s, "Backdrop", root), screenColor);
    text(s, "Title", root, {{0.5f, 1}, {0, -60}, {1000, 70}}, title, 46, gold);
    status = &text(s, "Status", root, {{0.5f, 0.5f}, {0, statusY}, {1100, 60}}, "", 28, soft);
    return root;
}

// Buttons in a row across the screen at height y (from the middle).
template <class C>
void buttonRow(Scene& s, GameObject& parent, C& target, float y,
               std::initializer_list<std::pair<const char*, const char*>> buttons) {
    const float width = 300, gap = 30;
    float x = -(static_cast<float>(buttons.size()) * (width + gap) - gap) / 2 + width / 2;
    for (const auto& [caption, operation] : buttons) {
        button(s, std::string(operation) + "Button", parent, {{0.5f, 0.5f}, {x, y}, {width, 72}}, caption,
               std::string_view(operation) == "NextScene" ? go : neutral, target, operation);
        x += width + gap;
    }
}

} // namespace

void buildAdViewScene(Scene& s) {
    Label* status = nullptr;
    GameObject& root = testScreen(s, "Banner ad", status);
    AdViewTest& test = s.create("AdViewTest").addComponent<AdViewTest>();
    test.statusLabel = status;
    buttonRow(s, root, test, -40,
              {{"Load banner", "LoadBanner"}, {"Change position", "ChangePosition"}, {"Next", "NextScene"}});
}

void buildRewardedVideoAdScene(Scene& s) {
    Label* status = nullptr;
    GameObject& root = testScreen(s, "Rewarded video ad", status);
    RewardedVideoAdTest& test = s.create("RewardedVideoAdTest").addComponent<RewardedVideoAdTest>();
    test.statusLabel = status;
    buttonRow(s, root, test, -40,
              {{"Load video", "LoadRewardedVideo"}, {"Show video", "ShowRewardedVideo"}, {"Next", "NextScene"}});
}

void buildNativeAdScene(Scene& s) {
    Label* status = nullptr;
    GameObject& root = testScreen(s, "Native ad and interstitial", status, 200);
    InterstitialAdTest& test = s.create("InterstitialAdTest").addComponent<InterstitialAdTest>();
    test.statusLabel = status;
    buttonRow(
        s, root, test, 90,
        {{"Load interstitial", "LoadInterstitial"}, {"Show interstitial", "ShowInterstitial"}, {"Next", "NextScene"}});
    AdsFBNativeBanner& banner = buildNativeBannerBlock(s, root, {{0.5f, 0.5f}, {0, -120}, {760, 130}});
    button(s, "LoadAdButton", root, {{0.5f, 0.5f}, {0, -260}, {300, 72}}, "Load native ad", neutral, banner, "LoadAd");
}

} // namespace wp::content

// The native banner block on the real ad clients: looks, the identifier chain, disposal when the
// block goes away, and media that never arrive.
#include "ads/ads_fb_native_banner.h"

#include "platform/ui.h"
#include "tests/ads/ads_fixture.h"

#include <fstream>

namespace wp {
namespace {

// Checks the native ad block through its visible parts, the request log and the engine log. A test
// sets the fill rule, builds the block under an inactive panel, then activates the panel; with ads
// on, the block asks for its first identifier at once and later frames deliver the answers.
// Activation comes last because rule, flags and widgets have to be in place by then. newRequests()
// and newLog() move shared read positions, so a check sees just what happened since the previous
// one.
class NativeBannerTest : public test::AdsTest {
protected:
    // A hidden panel holding a block: background, icon, two texts and the call-to-action button.
    AdsFBNativeBanner& block() {
        panel_ = &engine_->createObject("Panel");
        // The panel is off before the block is parented to it, so adding the component below does
        // not enable it and its widget fields can still be filled in.
        panel_->setActive(false);
        GameObject& background = engine_->createObject("Block");
        background.setParent(panel_);
        background.addComponent<RawImage>();
        const auto part = [&](const char* name) -> GameObject& {
            GameObject& o = engine_->createObject(name);
            o.setParent(&background);
            return o;
        };
        AdsFBNativeBanner& b = background.addComponent<AdsFBNativeBanner>();
        b.advertiserName = &part("Name").addComponent<Label>();
        b.sponsored = &part("Sponsored").addComponent<Label>();
        GameObject& icon = part("Icon");
        icon.addComponent<RawImage>();
        b.iconImage = &icon;
        GameObject& action = part("Action");
        action.addComponent<Label>();
        b.callToActionButton = &action.addComponent<Button>();
        return b;
    }

    // Takes the name label's flag as the answer and checks the other three against it, so a
    // half-shown block fails. These are the objects' own flags, which is why the result still
    // holds while the panel is off.
    static bool partsActive(const AdsFBNativeBanner& b) {
        const bool name = b.advertiserName->gameObject().activeSelf();
        EXPECT_EQ(b.sponsored->gameObject().activeSelf(), name);
        EXPECT_EQ(b.iconImage->activeSelf(), name);
        EXPECT_EQ(b.callToActionButton->gameObject().activeSelf(), name);
        return name;
    }
    static Color background(const AdsFBNativeBanner& b) { return b.gameObject().getComponent<RawImage>()->color; }

    GameObject* panel_ = nullptr;
};

TEST_F(NativeBannerTest, AdsOffLeavesTheBlockHiddenAndLoadsNothing) {
    fill("fill");
    config().Ads_Purchase = true;
    AdsFBNativeBanner& b = block();
    panel_->setActive(true);
    frames(3);
    EXPECT_FALSE(partsActive(b));
    EXPECT_EQ(background(b), AdsFBNativeBanner::hiddenColor);
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(NativeBannerTest, ThreeFailuresStopAndReenablingStartsOver) {
    fill("fail");
    AdsFBNativeBanner& b = block();
    panel_->setActive(true);
    // Activation asks for native_1 and the next two failures ask for native_2 and native_3, so the
    // frames left over would expose a fourth request.
    frames(6);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb native load native_1", "fb native load native_2",
                                                       "fb native load native_3"}));
    EXPECT_TRUE(newLog().empty()) << "failures are silent";
    EXPECT_FALSE(partsActive(b));
    panel_->setActive(false);
    panel_->setActive(true);
    frames();
    EXPECT_EQ(newRequests().front(), "fb native load native_1");
}

TEST_F(NativeBannerTest, LoadedBlockShowsOnceItsMediaArrivedAndIsDisposedOnce) {
    fill("fill:native_2");
    AdsFBNativeBanner& b = block();
    panel_->setActive(true);
    EXPECT_EQ(background(b), AdsFBNativeBanner::hiddenColor);
    // These frames have to cover the refusal of native_1, the answer for native_2 and the arrival
    // of its media.
    frames(3);
    EXPECT_TRUE(partsActive(b));
    EXPECT_EQ(background(b), (Color{1, 1, 1, 100 / 255.0f}));
    EXPECT_EQ(b.advertiserName->text, "More games"); // nothing listed to promote: never this game
    EXPECT_EQ(b.sponsored->text, "Sponsored");
    EXPECT_EQ(b.callToActionButton->gameObject().getComponent<Label>()->text, "See games");
    EXPECT_EQ(b.iconImage->getComponent<RawImage>()->texture, houseCardIcon()) << "a card, not a bare square";
    EXPECT_TRUE(b.dispose_check);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb native load native_1", "fb native load native_2"}));

    panel_->setActive(false);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb native dispose"}));
    EXPECT_TRUE(partsActive(b)) << "disabling keeps the look";
    engine_->destroy(*panel_);
    // Destruction takes effect at the end of a frame, so one has to run first. The empty request
    // list then means no second dispose.
    frames();
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: NativeBannerAdTest was destroyed!"}));
}

TEST_F(NativeBannerTest, DisablingWhileLoadingDisposesNothing) {
    fill("fill");
    block();
    panel_->setActive(true);
    panel_->setActive(false);
    frames(3);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb native load native_1"}));
}

TEST_F(NativeBannerTest, MediaThatFailsLeavesTheBlockHiddenWithItsTexts) {
    const auto icon = data_ / "com.example.broken#icon.png";
    std::ofstream(icon) << "not a picture";
    // The path is captured by value because the engine, and the callback with it, lives on until
    // TearDown, after this local is gone.
    engine_->extension<AdNetworks>().setPromotions([icon] {
        return std::vector<Promotion>{{"com.example.broken", {}, icon}};
    });
    fill("fill");
    AdsFBNativeBanner& b = block();
    panel_->setActive(true);
    frames(3);
    EXPECT_FALSE(partsActive(b));
    EXPECT_EQ(background(b), AdsFBNativeBanner::hiddenColor);
    EXPECT_EQ(b.advertiserName->text, "Broken");
    EXPECT_EQ(b.callToActionButton->gameObject().getComponent<Label>()->text, "Install");
    const auto lines = newLog();
    // Fatal on a wrong count, since the next line reads lines[0]; rfind with position 0 then
    // compares just the beginning, leaving the rest of the message free.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("error: fb native native_1: media download failed", 0), 0u) << lines[0];
    panel_->setActive(false);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb native load native_1"})) << "never disposed";
}

TEST_F(NativeBannerTest, SceneChangeDuringTheLoadIsSafe) {
    // The first identifier has to fail for a second load to be under way at the change; native_3
    // would fill but is not reached.
    fill("fill:native_3");
    block();
    panel_->setActive(true);
    engine_->loadScene("Other"); // applied at the end of the frame in which the second load starts
    frames(4);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"fb native load native_1", "fb native load native_2"}));
    EXPECT_EQ(newLog(), (std::vector<std::string>{"info: NativeBannerAdTest was destroyed!"}));
    EXPECT_EQ(engine_->extension<AdNetworks>().pendingEvents(), 0u);
}

} // namespace
} // namespace wp

// The shipped main menu scene: every button reaches an operation of its component through the
// binding table, the panels start hidden, the settings apply when the menu opens (from bad stored
// values too), the panel's highlights follow its buttons, and the splash leads here.
#include "content/build_order.h"
#include "menus/game_settings_manager.h"
#include "menus/main_menu_script.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace wp::content {
namespace {

// Starts the engine on the splash, opens the menu when a test asks for it, and presses buttons by
// object name to check what they do to the scene, the store and the engine. SetUp stops short of
// the menu so that a test can first write stored values for the menu to read as it opens. Within
// one test the store lives on across openMenu calls, which is how a later start of the menu is
// imitated.
class MainMenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        engine_ =
            std::make_unique<Engine>(EngineConfig{.dataDir = data_.path(), .assetsDir = WP_SOURCE_DIR "/content"});
        registerScenes(*engine_);
        engine_->start();
    }
    void TearDown() override {
        engine_.reset();
        // The input mode is static and outlives the engine, so a mode chosen in one test would
        // otherwise leak into the next.
        VehicleController::inputMode = InputMode::touchScreen;
        log::setEcho(true);
    }
    // Stored values a test wants applied must be written before this call. It fetches both
    // pointers anew each time, so references into the previous menu should not be kept across a
    // second call.
    void openMenu() {
        engine_->loadScene("Main Menu");
        engine_->tick(1.0f / 60);
        menu_ = engine_->findFirst<MainMenuScript>();
        settings_ = engine_->findFirst<GameSettingsManager>();
        ASSERT_TRUE(menu_ && settings_);
    }
    // The live button on the object of that name, pressed as the player would.
    void press(const char* name) {
        GameObject* o = engine_->find(name);
        ASSERT_TRUE(o) << name;
        Button* b = o->getComponent<Button>();
        // Requiring an active button means a panel has to be opened before its buttons can be
        // pressed, as for a real player.
        ASSERT_TRUE(b && b->isActiveAndEnabled()) << name;
        b->click();
        // One frame lets the effects of the click settle before the caller checks them.
        engine_->tick(1.0f / 60);
    }
    // Keeps the order of the glows, so position n tells whether option n is highlighted.
    [[nodiscard]] std::vector<bool> lit(const auto& glows) const {
        std::vector<bool> out;
        out.reserve(glows.size());
        for (const Ref<GameObject>& g : glows)
            out.push_back(g->activeSelf());
        return out;
    }

    test::TempDir data_;
    std::unique_ptr<Engine> engine_;
    MainMenuScript* menu_ = nullptr;
    GameSettingsManager* settings_ = nullptr;
};

TEST_F(MainMenuScene, TheSplashHandsOverAfterTwoSeconds) {
    EXPECT_EQ(engine_->activeSceneName(), "Splash");
    // 119 frames are about 1.98 s, just short of the two seconds. Of the two ticks that follow,
    // the first brings the time to 2 s and the second leaves room for the scene change.
    for (int i = 0; i < 119; ++i)
        engine_->tick(1.0f / 60);
    EXPECT_EQ(engine_->activeSceneName(), "Splash");
    engine_->tick(1.0f / 60);
    engine_->tick(1.0f / 60);
    EXPECT_EQ(engine_->activeSceneName(), "Main Menu");
}

TEST_F(MainMenuScene, EveryButtonCallsAnOperationOfItsComponentAndThePanelsStartHidden) {
    openMenu();
    int buttons = 0;
    engine_->forEachObject([&](GameObject& o) {
        if (const Button* b = o.getComponent<Button>()) {
            ++buttons;
            EXPECT_FALSE(b->onClick.empty()) << o.name;
            for (const Button::Binding& binding : b->onClick) {
                // Asserted, because the next check reads through the target; on failure only this
                // object's lambda call ends.
                ASSERT_TRUE(binding.target.get()) << o.name;
                EXPECT_TRUE(binding.target->classInfo().operation(binding.operation))
                    << o.name << " calls " << binding.operation;
            }
        }
    });
    EXPECT_GE(buttons, 20);
    for (const Ref<GameObject>* p :
         {&menu_->settingsPanel, &menu_->exitPanel, &menu_->privacyPolicyPanel, &menu_->WatchVideo, &menu_->loading})
        EXPECT_FALSE((*p)->activeInHierarchy());
    // Nothing has been stored in this test's new directory, so the balance counts as 0.
    EXPECT_EQ(menu_->totalearning->text, "￥ 0");
    EXPECT_TRUE(menu_->playbutton->activeInHierarchy() && menu_->quitbutton->activeInHierarchy());
}

TEST_F(MainMenuScene, TheCoinLabelShowsTheBalanceBeforeTheFirstFrameIsDrawn) {
    // A value other than 0, so a label that merely shows the default can't pass.
    engine_->store().setInt("TotalEarning", 75);
    openMenu(); // the scene is loaded and started, but no frame of it has run yet
    EXPECT_EQ(menu_->totalearning->text, "￥ 75");
}

TEST_F(MainMenuScene, TheSettingsPanelsButtonsStoreAndHighlightTheChoice) {
    openMenu();
    press("SettingsButton");
    EXPECT_TRUE(menu_->settingsPanel->activeInHierarchy());
    EXPECT_EQ(settings_->gfxText->text, "低");
    EXPECT_FALSE(settings_->leftGfxButton->interactable);
    // Two presses go from the lowest level, 0, to the highest, 2. The arrow at each end is
    // disabled, which is why the left one is checked before and the right one after.
    press("GfxRight");
    press("GfxRight");
    EXPECT_EQ(settings_->gfxText->text, "高");
    EXPECT_EQ(engine_->app().qualityLevel, 2);
    EXPECT_FALSE(settings_->rightGfxButton->interactable);
    // The number in the button's name is the option's index: 2 selects the joystick and lights the
    // third glow.
    press("SetControls2");
    EXPECT_EQ(VehicleController::inputMode, InputMode::joystick);
    EXPECT_EQ(lit(settings_->controlsGlow), (std::vector<bool>{false, false, true, false}));
    // Option 1 means muted for both sound and music, so the second of the two sound glows lights.
    press("SetSound1");
    press("SetMusic1");
    EXPECT_TRUE(engine_->audio().muted(AudioChannel::sound) && engine_->audio().muted(AudioChannel::music));
    EXPECT_FALSE(settings_->musicAudioSource->gameObject().activeSelf());
    EXPECT_EQ(lit(settings_->soundsGlow), (std::vector<bool>{false, true}));
    press("DoneButton");
    EXPECT_FALSE(menu_->settingsPanel->activeInHierarchy());
    const Store& store = engine_->store();
    EXPECT_EQ(store.getInt("Graphics"), 2);
    EXPECT_EQ(store.getInt("Controls"), 2);
    EXPECT_EQ(store.getInt("Sound"), 1);
    EXPECT_EQ(store.getInt("Music"), 1);

    // The next start of the menu applies them again, before the panel is opened.
    VehicleController::inputMode = InputMode::touchScreen;
    // Input mode and mute are put out of step with the store first; left as they were, they would
    // pass even if the reopened menu applied nothing.
    engine_->audio().setMuted(AudioChannel::sound, false);
    openMenu();
    EXPECT_EQ(VehicleController::inputMode, InputMode::joystick);
    EXPECT_TRUE(engine_->audio().muted(AudioChannel::sound));
    EXPECT_EQ(settings_->gfxText->text, "高");
}

TEST_F(MainMenuScene, CancelPutsBackTheStoredValues) {
    // Starts from 1 and not 0, so a cancel that reset to the default instead of the stored value
    // would fail.
    engine_->store().setInt("Controls", 1);
    openMenu();
    press("SettingsButton");
    press("SetControls3");
    press("SetSound1");
    press("CancelButton");
    EXPECT_FALSE(menu_->settingsPanel->activeInHierarchy());
    EXPECT_EQ(engine_->store().getInt("Controls"), 1);
    EXPECT_EQ(engine_->store().getInt("Sound"), 0);
}

TEST_F(MainMenuScene, BadStoredValuesOpenTheMenuWithoutAHighlightAndLogWhy) {
    Store& store = engine_->store();
    // There are four control options and two sound options, so 7 and 5 match no highlight.
    store.setInt("Controls", 7);
    store.setInt("Graphics", 9);
    store.setInt("Sound", 5);
    store.setInt("TotalEarning", -250);
    openMenu();
    engine_->tick(1.0f / 60);
    EXPECT_EQ(menu_->totalearning->text, "￥ -250");
    EXPECT_EQ(lit(settings_->controlsGlow), std::vector<bool>(4, false));
    EXPECT_EQ(lit(settings_->soundsGlow), std::vector<bool>(2, false));
    EXPECT_EQ(settings_->gfxText->text, "低"); // as the scene set it
    // The level reaches the engine as stored, without being clamped to the menu's range.
    EXPECT_EQ(engine_->app().qualityLevel, 9);
    EXPECT_FALSE(engine_->audio().muted(AudioChannel::sound));
    int errors = 0;
    // Adds 1 for each line that is both an error and carries this prefix, so errors from other
    // sources don't disturb the count.
    for (const log::Line& l : log::lines())
        errors += l.level == log::Level::error && l.text.starts_with("GameSettingsManager: ");
    EXPECT_EQ(errors, 2);                   // Controls and Sound; the renderer speaks for the quality level
    EXPECT_EQ(store.getInt("Controls"), 7); // nothing rewritten
    EXPECT_EQ(store.getInt("TotalEarning"), -250);
    // The panel still works: a choice replaces the bad value.
    press("SettingsButton");
    press("SetControls0");
    // DoneButton has not been pressed, so a choice is stored at once. That is why cancelling has
    // to write the earlier values back and can't just close the panel.
    EXPECT_EQ(store.getInt("Controls"), 0);
    EXPECT_EQ(lit(settings_->controlsGlow), (std::vector<bool>{true, false, false, false}));
}

TEST_F(MainMenuScene, PlayBehindTheOverlayOpensTheGarageAndThePanelsOpenFromTheirButtons) {
    openMenu();
    // The pairs hold pointers to the menu's own references, and each round closes its panel with
    // the back key, so the next button is pressed on a clear menu.
    for (const auto& [button, panel] :
         {std::pair{"FreeCoinsButton", &menu_->WatchVideo}, std::pair{"PrivacyButton", &menu_->privacyPolicyPanel},
          std::pair{"QuitButton", &menu_->exitPanel}}) {
        press(button);
        EXPECT_TRUE((*panel)->activeInHierarchy()) << button;
        engine_->input().pressBack();
        engine_->tick(1.0f / 60);
        EXPECT_FALSE((*panel)->activeInHierarchy()) << button;
    }
    press("PlayButton");
    EXPECT_TRUE(menu_->loading->activeInHierarchy());
    // Waits about ten seconds at most. The limit turns an overlay that never hands over into a
    // failed check below instead of an endless loop.
    for (int i = 0; i < 601 && engine_->activeSceneName() == "Main Menu"; ++i)
        engine_->tick(1.0f / 60);
    EXPECT_EQ(engine_->activeSceneName(), "Vehicle Selection");
}

} // namespace
} // namespace wp::content

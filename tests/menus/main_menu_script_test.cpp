// The shipped main menu: Play and its delay, the panels and their flags, the Back-key table, the
// coin label, the store pages and the privacy policy, and the host messages of each.
#include "menus/main_menu_script.h"

#include "platform/build_settings.h"
#include "platform/ui.h"
#include "tests/menus/first_screens_fixture.h"

namespace wp {
namespace {

using test::FirstScreensTest;

// A test begins with the menu scene already built. menu_ is a plain pointer into that scene, so
// once a load has replaced the menu, tests read only engine_.
class MainMenuScriptTest : public FirstScreensTest {
protected:
    void SetUp() override {
        FirstScreensTest::SetUp();
        open([this](Scene& s) {
            GameObject& root = s.create("Root");
            menu_ = &root.addComponent<MainMenuScript>();
            // Panels and buttons start inactive, so a later check that one is shown proves that
            // something activated it after the scene was built.
            auto hidden = [&](const char* name) {
                GameObject& o = s.create(name);
                o.setActive(false);
                return &o;
            };
            menu_->loading = hidden("Loading");
            menu_->settingsPanel = hidden("Settings");
            menu_->exitPanel = hidden("Exit");
            menu_->privacyPolicyPanel = hidden("Privacy");
            menu_->WatchVideo = hidden("Video");
            menu_->playbutton = hidden("PlayButton");
            menu_->quitbutton = hidden("QuitButton");
            // The clip name is what plays() matches on, so sounds from other clips are not
            // counted.
            menu_->MusicButton = &s.create("Click").addComponent<AudioSource>();
            menu_->MusicButton->clip = AudioClip{"click"};
            menu_->totalearning = &s.create("Coins").addComponent<Label>();
        });
    }
    [[nodiscard]] bool shown(const Ref<GameObject>& o) const { return o->activeSelf(); }
    // Reads the flag through the script's field table by name. std::get throws if the value is not
    // a bool, so the name must belong to a bool field.
    [[nodiscard]] bool flag(const char* name) const {
        return std::get<bool>(MainMenuScript::info.field(name)->get(menu_));
    }
    // Scans the whole event list, so the result is a running total rather than the number of
    // clicks since the previous call.
    [[nodiscard]] int plays() {
        int n = 0;
        for (const AudioEvent& e : engine_.audio().events())
            n += e.clip.name == "click";
        return n;
    }

    MainMenuScript* menu_ = nullptr;
};

TEST_F(MainMenuScriptTest, PlayShowsTheLoadingOverlayAndOpensTheGarageTenSecondsLater) {
    menu_->Play();
    EXPECT_TRUE(shown(menu_->loading));
    EXPECT_EQ(sent(), std::vector<std::string>{"ClickPlayBtn"});
    // The two steps bracket the delay: 9.9 s is still short of ten, and 0.2 s more makes 10.1 s.
    seconds(9.9f);
    EXPECT_EQ(engine_.activeSceneName(), "Menu");
    seconds(0.2f);
    EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
}

TEST_F(MainMenuScriptTest, PlayTwiceSendsTwoMessagesAndTheFirstLoadWins) {
    menu_->Play();
    // The presses fall at 0 s and 4 s, so their loads are due at 10 s and 14 s. Waiting 6.1 s more
    // reaches 10.1 s, where only the first is due.
    seconds(4);
    menu_->Play();
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickPlayBtn", "ClickPlayBtn"}));
    seconds(6.1f);
    EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
    EXPECT_EQ(engine_.loadsApplied(), 2u); // the first scene, then one garage: the second call died with the menu
    // Five more seconds reach 15.1 s, past the 14 s mark at which the second press would have
    // loaded the garage again.
    seconds(5);
    EXPECT_EQ(engine_.loadsApplied(), 2u);
}

TEST_F(MainMenuScriptTest, TheDelayStandsStillWhileTheClockIsFrozen) {
    menu_->Play();
    // The wait counts scaled time. Twenty seconds of frames at scale 0 add nothing to it, so the
    // full ten seconds are still to run after the scale returns to 1.
    engine_.time().timeScale = 0;
    seconds(20);
    EXPECT_EQ(engine_.activeSceneName(), "Menu");
    engine_.time().timeScale = 1;
    seconds(10.1f);
    EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
}

TEST_F(MainMenuScriptTest, StartRunsTheClockAndClearsThreeFlags) {
    // All four flags are raised and the clock is stopped first, so the checks below can tell what
    // start() resets from what it leaves alone. The privacy flag is the one that survives.
    menu_->shop();
    menu_->ExitFun();
    menu_->SettignsPanelTrue();
    menu_->PrivacyPolicyShowPanel();
    engine_.time().timeScale = 0;
    menu_->start();
    EXPECT_EQ(engine_.time().timeScale, 1);
    EXPECT_FALSE(flag("isExit") || flag("isWatchVideo") || flag("isSettingsPanel"));
    EXPECT_TRUE(flag("isPrivacyPolicy"));
}

TEST_F(MainMenuScriptTest, PanelOperationsSetTheirFlagsAndReportTheSettingsPanel) {
    menu_->SettignsPanelTrue();
    EXPECT_TRUE(shown(menu_->settingsPanel));
    EXPECT_TRUE(flag("isSettingsPanel"));
    // Two operations with nearly the same name split the work of closing: this one sends
    // CloseSettingPanel and leaves panel and flag as they were, while SettignsPanelFalse hides the
    // panel and clears the flag without a message.
    menu_->SettingPanelFalse(); // reports only
    EXPECT_TRUE(shown(menu_->settingsPanel));
    EXPECT_TRUE(flag("isSettingsPanel"));
    menu_->SettignsPanelFalse(); // hides only
    EXPECT_FALSE(shown(menu_->settingsPanel));
    EXPECT_FALSE(flag("isSettingsPanel"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"OpenSettingPanel", "CloseSettingPanel"}));

    menu_->ExitFun();
    // Panel and flag are separate state that must change together. The joined conditions need both
    // set after opening and neither set after closing.
    EXPECT_TRUE(shown(menu_->exitPanel) && flag("isExit"));
    menu_->NoQuit();
    EXPECT_FALSE(shown(menu_->exitPanel) || flag("isExit"));
    menu_->shop();
    EXPECT_TRUE(shown(menu_->WatchVideo) && flag("isWatchVideo"));
    menu_->Nowatchvideo();
    EXPECT_FALSE(shown(menu_->WatchVideo) || flag("isWatchVideo"));
    menu_->PrivacyPolicyShowPanel();
    EXPECT_TRUE(shown(menu_->privacyPolicyPanel) && flag("isPrivacyPolicy"));
    menu_->PrivacyPolicyHidePanel();
    EXPECT_FALSE(shown(menu_->privacyPolicyPanel) || flag("isPrivacyPolicy"));
    EXPECT_EQ(store().getInt("privacypolicy"), 1);

    menu_->Back_To_MainMenu();
    EXPECT_TRUE(shown(menu_->playbutton) && shown(menu_->quitbutton));
    menu_->YesExit();
    EXPECT_TRUE(engine_.app().quitRequested());
}

TEST_F(MainMenuScriptTest, BackOnTheBareMenuOpensAndClosesTheExitPanelInTurn) {
    // The third press matters: it opens the panel again only if the second press cleared isExit as
    // well as hiding the panel.
    for (bool open : {true, false, true}) {
        pressBack();
        EXPECT_EQ(shown(menu_->exitPanel), open);
        EXPECT_EQ(flag("isExit"), open);
    }
}

// One row of the Back table: the operations in before run in order on the menu, then Back is
// pressed once.
struct BackCase {
    const char* name;
    std::vector<void (MainMenuScript::*)()> before;
    const char* closed; // the flag Back clears (null: nothing changes)
};

TEST_F(MainMenuScriptTest, BackClosesTheOnePanelThatIsFlaggedAndNothingWhenTwoAre) {
    const std::vector<BackCase> cases = {
        {"video", {&MainMenuScript::shop}, "isWatchVideo"},
        {"settings", {&MainMenuScript::SettignsPanelTrue}, "isSettingsPanel"},
        {"privacy", {&MainMenuScript::PrivacyPolicyShowPanel}, "isPrivacyPolicy"},
        {"video and exit", {&MainMenuScript::shop, &MainMenuScript::ExitFun}, nullptr},
        {"settings and privacy",
         {&MainMenuScript::SettignsPanelTrue, &MainMenuScript::PrivacyPolicyShowPanel},
         nullptr},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one menu, and the two-flag cases leave their flags raised. Flags and
        // panels are both reset by hand, because setting one does not change the other.
        for (const char* f : {"isWatchVideo", "isSettingsPanel", "isPrivacyPolicy", "isExit"})
            MainMenuScript::info.field(f)->set(menu_, false);
        for (const Ref<GameObject>* p :
             {&menu_->WatchVideo, &menu_->settingsPanel, &menu_->privacyPolicyPanel, &menu_->exitPanel})
            (*p)->setActive(false);
        for (auto op : c.before)
            (menu_->*op)();
        // Counted after the opening operations, since SettignsPanelTrue sends a message of its
        // own.
        const std::size_t messages = sent().size();
        pressBack();
        EXPECT_EQ(sent().size(), messages); // closing by Back reports nothing
        if (!c.closed) {
            // The video panel must survive in the first two-flag case and the settings panel in
            // the second. The exit panel is compared with its flag, not with a fixed value,
            // because only the first case opens it.
            EXPECT_TRUE(shown(menu_->WatchVideo) || shown(menu_->settingsPanel));
            EXPECT_EQ(shown(menu_->exitPanel), flag("isExit"));
            continue;
        }
        EXPECT_FALSE(flag(c.closed));
        // The exit panel is included to show that one press closes the flagged panel and does not
        // also open the exit panel.
        EXPECT_FALSE(shown(menu_->WatchVideo) || shown(menu_->settingsPanel) || shown(menu_->privacyPolicyPanel) ||
                     shown(menu_->exitPanel));
    }
}

TEST_F(MainMenuScriptTest, PrivacyPolicyOpensItsUrlAndLeavesThePanelSoBackOpensTheExitPanel) {
    menu_->PrivacyPolicyShowPanel();
    // Opening the page clears isPrivacyPolicy but leaves the panel visible. Back goes by the
    // flags, not by what is shown, so the next press treats the menu as bare and opens the exit
    // panel while the policy panel stays up.
    menu_->PrivacyPolicy("https://example.com/policy");
    EXPECT_EQ(engine_.app().openedUrls(), std::vector<std::string>{"https://example.com/policy"});
    EXPECT_EQ(store().getInt("privacypolicy"), 1);
    EXPECT_EQ(plays(), 1);
    EXPECT_TRUE(shown(menu_->privacyPolicyPanel));
    EXPECT_FALSE(flag("isPrivacyPolicy"));
    pressBack();
    EXPECT_TRUE(shown(menu_->exitPanel));
    EXPECT_TRUE(shown(menu_->privacyPolicyPanel));
}

TEST_F(MainMenuScriptTest, StorePagesAndThePolicyPageOpenThroughTheSystem) {
    menu_->RateUs();
    menu_->_visitprivacypolicy();
    EXPECT_EQ(
        engine_.app().openedUrls(),
        (std::vector<std::string>{"market://details?id=" + std::string(App::packageId()), build::privacyPolicyUrl}));
    // No configuration singleton in this scene: logged, and the click still sounds.
    menu_->MoreApps("ignored");
    EXPECT_TRUE(logged("error: MainMenuScript: no configuration to open more apps with"));
    // The total covers all three calls so far, so RateUs and _visitprivacypolicy add no click.
    EXPECT_EQ(plays(), 1);
    for (auto op : {&MainMenuScript::RewardedVideo, &MainMenuScript::LevelSelectionFalse, &MainMenuScript::UnlockAll})
        (menu_->*op)();
    // Covers the whole test: neither the store and policy pages nor these three operations send a
    // host message.
    EXPECT_TRUE(sent().empty());
}

TEST_F(MainMenuScriptTest, TheCoinLabelFollowsTheBalanceEveryFrame) {
    engine_.tick(test::frame);
    EXPECT_EQ(menu_->totalearning->text, "￥ 0"); // missing key
    // The values include a negative balance and both ends of a 32-bit int. The lowest is written
    // as a subtraction because 2147483648 does not fit an int, and the list needs elements of one
    // type.
    for (int balance : {250, -40, 0, 2147483647, -2147483647 - 1}) {
        store().setInt("TotalEarning", balance);
        engine_.tick(test::frame);
        EXPECT_EQ(menu_->totalearning->text, "￥ " + std::to_string(balance));
    }
}

TEST_F(MainMenuScriptTest, AMissingPanelIsLoggedAndTheRestOfTheStepRuns) {
    // With the reference cleared, ExitFun logs the field by name and still raises isExit. Play
    // below likewise sends its message and keeps its ten-second load without an overlay.
    menu_->exitPanel = nullptr;
    menu_->ExitFun();
    EXPECT_TRUE(flag("isExit"));
    EXPECT_TRUE(logged("error: MainMenuScript.exitPanel is not set"));
    menu_->loading = nullptr;
    menu_->Play();
    EXPECT_EQ(sent(), std::vector<std::string>{"ClickPlayBtn"});
    seconds(10.1f);
    EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
}

} // namespace
} // namespace wp

// The shipped main menu: Play and its delay, the panels and their flags, the Back-key table, the
// coin label, the store pages and the privacy policy, and the host messages of each.
#include "menus/main_menu_script.h"

#include "platform/build_settings.h"
#include "platform/ui.h"
#include "tests/menus/first_screens_fixture.h"

namespace wp {
namespace {

using test::FirstScreensTest;

class MainMenuScriptTest : public FirstScreensTest {
protected:
    void SetUp() override {
        FirstScreensTest::SetUp();
        open([this](Scene& s) {
            GameObject& root = s.create("Root");
            menu = &root.addComponent<MainMenuScript>();
            auto hidden = [&](const char* name) {
                GameObject& o = s.create(name);
                o.setActive(false);
                return &o;
            };
            menu->loading = hidden("Loading");
            menu->settingsPanel = hidden("Settings");
            menu->exitPanel = hidden("Exit");
            menu->privacyPolicyPanel = hidden("Privacy");
            menu->WatchVideo = hidden("Video");
            menu->playbutton = hidden("PlayButton");
            menu->quitbutton = hidden("QuitButton");
            menu->MusicButton = &s.create("Click").addComponent<AudioSource>();
            menu->MusicButton->clip = AudioClip{"click"};
            menu->totalearning = &s.create("Coins").addComponent<Label>();
        });
    }
    [[nodiscard]] bool shown(const Ref<GameObject>& o) const { return o->activeSelf(); }
    [[nodiscard]] bool flag(const char* name) const {
        return std::get<bool>(MainMenuScript::info.field(name)->get(menu));
    }
    [[nodiscard]] int plays() {
        int n = 0;
        for (const AudioEvent& e : engine.audio().events())
            n += e.clip.name == "click";
        return n;
    }

    MainMenuScript* menu = nullptr;
};

TEST_F(MainMenuScriptTest, PlayShowsTheLoadingOverlayAndOpensTheGarageTenSecondsLater) {
    menu->Play();
    EXPECT_TRUE(shown(menu->loading));
    EXPECT_EQ(sent(), std::vector<std::string>{"ClickPlayBtn"});
    seconds(9.9f);
    EXPECT_EQ(engine.activeSceneName(), "Menu");
    seconds(0.2f);
    EXPECT_EQ(engine.activeSceneName(), "Vehicle Selection");
}

TEST_F(MainMenuScriptTest, PlayTwiceSendsTwoMessagesAndTheFirstLoadWins) {
    menu->Play();
    seconds(4);
    menu->Play();
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickPlayBtn", "ClickPlayBtn"}));
    seconds(6.1f);
    EXPECT_EQ(engine.activeSceneName(), "Vehicle Selection");
    EXPECT_EQ(engine.loadsApplied(), 2u); // the first scene, then one garage: the second call died with the menu
    seconds(5);
    EXPECT_EQ(engine.loadsApplied(), 2u);
}

TEST_F(MainMenuScriptTest, TheDelayStandsStillWhileTheClockIsFrozen) {
    menu->Play();
    engine.time().timeScale = 0;
    seconds(20);
    EXPECT_EQ(engine.activeSceneName(), "Menu");
    engine.time().timeScale = 1;
    seconds(10.1f);
    EXPECT_EQ(engine.activeSceneName(), "Vehicle Selection");
}

TEST_F(MainMenuScriptTest, StartRunsTheClockAndClearsThreeFlags) {
    menu->shop();
    menu->ExitFun();
    menu->SettignsPanelTrue();
    menu->PrivacyPolicyShowPanel();
    engine.time().timeScale = 0;
    menu->start();
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_FALSE(flag("isExit") || flag("isWatchVideo") || flag("isSettingsPanel"));
    EXPECT_TRUE(flag("isPrivacyPolicy"));
}

TEST_F(MainMenuScriptTest, PanelOperationsSetTheirFlagsAndReportTheSettingsPanel) {
    menu->SettignsPanelTrue();
    EXPECT_TRUE(shown(menu->settingsPanel));
    EXPECT_TRUE(flag("isSettingsPanel"));
    menu->SettingPanelFalse(); // reports only
    EXPECT_TRUE(shown(menu->settingsPanel));
    EXPECT_TRUE(flag("isSettingsPanel"));
    menu->SettignsPanelFalse(); // hides only
    EXPECT_FALSE(shown(menu->settingsPanel));
    EXPECT_FALSE(flag("isSettingsPanel"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"OpenSettingPanel", "CloseSettingPanel"}));

    menu->ExitFun();
    EXPECT_TRUE(shown(menu->exitPanel) && flag("isExit"));
    menu->NoQuit();
    EXPECT_FALSE(shown(menu->exitPanel) || flag("isExit"));
    menu->shop();
    EXPECT_TRUE(shown(menu->WatchVideo) && flag("isWatchVideo"));
    menu->Nowatchvideo();
    EXPECT_FALSE(shown(menu->WatchVideo) || flag("isWatchVideo"));
    menu->PrivacyPolicyShowPanel();
    EXPECT_TRUE(shown(menu->privacyPolicyPanel) && flag("isPrivacyPolicy"));
    menu->PrivacyPolicyHidePanel();
    EXPECT_FALSE(shown(menu->privacyPolicyPanel) || flag("isPrivacyPolicy"));
    EXPECT_EQ(store().getInt("privacypolicy"), 1);

    menu->Back_To_MainMenu();
    EXPECT_TRUE(shown(menu->playbutton) && shown(menu->quitbutton));
    menu->YesExit();
    EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(MainMenuScriptTest, BackOnTheBareMenuOpensAndClosesTheExitPanelInTurn) {
    for (bool open : {true, false, true}) {
        pressBack();
        EXPECT_EQ(shown(menu->exitPanel), open);
        EXPECT_EQ(flag("isExit"), open);
    }
}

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
        for (const char* f : {"isWatchVideo", "isSettingsPanel", "isPrivacyPolicy", "isExit"})
            MainMenuScript::info.field(f)->set(menu, false);
        for (const Ref<GameObject>* p :
             {&menu->WatchVideo, &menu->settingsPanel, &menu->privacyPolicyPanel, &menu->exitPanel})
            (*p)->setActive(false);
        for (auto op : c.before)
            (menu->*op)();
        const std::size_t messages = sent().size();
        pressBack();
        EXPECT_EQ(sent().size(), messages); // closing by Back reports nothing
        if (!c.closed) {
            EXPECT_TRUE(shown(menu->WatchVideo) || shown(menu->settingsPanel));
            EXPECT_EQ(shown(menu->exitPanel), flag("isExit"));
            continue;
        }
        EXPECT_FALSE(flag(c.closed));
        EXPECT_FALSE(shown(menu->WatchVideo) || shown(menu->settingsPanel) || shown(menu->privacyPolicyPanel) ||
                     shown(menu->exitPanel));
    }
}

TEST_F(MainMenuScriptTest, PrivacyPolicyOpensItsUrlAndLeavesThePanelSoBackOpensTheExitPanel) {
    menu->PrivacyPolicyShowPanel();
    menu->PrivacyPolicy("https://example.com/policy");
    EXPECT_EQ(engine.app().openedUrls(), std::vector<std::string>{"https://example.com/policy"});
    EXPECT_EQ(store().getInt("privacypolicy"), 1);
    EXPECT_EQ(plays(), 1);
    EXPECT_TRUE(shown(menu->privacyPolicyPanel));
    EXPECT_FALSE(flag("isPrivacyPolicy"));
    pressBack();
    EXPECT_TRUE(shown(menu->exitPanel));
    EXPECT_TRUE(shown(menu->privacyPolicyPanel));
}

TEST_F(MainMenuScriptTest, StorePagesAndThePolicyPageOpenThroughTheSystem) {
    menu->RateUs();
    menu->_visitprivacypolicy();
    EXPECT_EQ(
        engine.app().openedUrls(),
        (std::vector<std::string>{"market://details?id=" + std::string(App::packageId()), build::privacyPolicyUrl}));
    // No configuration singleton in this scene: logged, and the click still sounds.
    menu->MoreApps("ignored");
    EXPECT_TRUE(logged("error: MainMenuScript: no configuration to open more apps with"));
    EXPECT_EQ(plays(), 1);
    for (auto op : {&MainMenuScript::RewardedVideo, &MainMenuScript::LevelSelectionFalse, &MainMenuScript::UnlockAll})
        (menu->*op)();
    EXPECT_TRUE(sent().empty());
}

TEST_F(MainMenuScriptTest, TheCoinLabelFollowsTheBalanceEveryFrame) {
    engine.tick(test::frame);
    EXPECT_EQ(menu->totalearning->text, "￥ 0"); // missing key
    for (int balance : {250, -40, 0, 2147483647, -2147483647 - 1}) {
        store().setInt("TotalEarning", balance);
        engine.tick(test::frame);
        EXPECT_EQ(menu->totalearning->text, "￥ " + std::to_string(balance));
    }
}

TEST_F(MainMenuScriptTest, AMissingPanelIsLoggedAndTheRestOfTheStepRuns) {
    menu->exitPanel = nullptr;
    menu->ExitFun();
    EXPECT_TRUE(flag("isExit"));
    EXPECT_TRUE(logged("error: MainMenuScript.exitPanel is not set"));
    menu->loading = nullptr;
    menu->Play();
    EXPECT_EQ(sent(), std::vector<std::string>{"ClickPlayBtn"});
    seconds(10.1f);
    EXPECT_EQ(engine.activeSceneName(), "Vehicle Selection");
}

} // namespace
} // namespace wp

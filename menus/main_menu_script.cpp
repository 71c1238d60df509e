// The main menu's operations, its Back-key table and its coin label.
// Depends on the progress store, the host bridge, the configuration singleton and app services.
#include "menus/main_menu_script.h"

#include "adconfig/reader_xml_controller.h"
#include "gameplay/scene_refs.h"
#include "hostbridge/send_msg_android_util.h"
#include "platform/build_settings.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

namespace wp {

// Runs the menu's panels, its delayed Play and its coin label. Each panel has a flag that the
// operations keep in step with what is shown, and backKey decides from those flags alone, without
// asking the panels. update handles the key before it refreshes the label from the store. Play
// raises the overlay and leaves through nextscene, called by name after the delay.
const ClassInfo MainMenuScript::info{
    "MainMenuScript",
    {WP_OP(Play),
     WP_OP(nextscene),
     WP_OP(MoreApps),
     WP_OP(RateUs),
     WP_OP(PrivacyPolicy),
     WP_OP(_visitprivacypolicy),
     WP_OP(PrivacyPolicyShowPanel),
     WP_OP(PrivacyPolicyHidePanel),
     WP_OP(SettignsPanelTrue),
     WP_OP(SettingPanelFalse),
     WP_OP(SettignsPanelFalse),
     WP_OP(ExitFun),
     WP_OP(YesExit),
     WP_OP(NoQuit),
     WP_OP(shop),
     WP_OP(Nowatchvideo),
     WP_OP(Back_To_MainMenu),
     WP_OP(RewardedVideo),
     WP_OP(LevelSelectionFalse),
     WP_OP(UnlockAll)},
    {WP_FIELD(loading), WP_FIELD(settingsPanel), WP_FIELD(exitPanel), WP_FIELD(privacyPolicyPanel),
     WP_FIELD(WatchVideo), WP_FIELD(playbutton), WP_FIELD(quitbutton), WP_FIELD(MusicButton), WP_FIELD(totalearning),
     WP_FIELD(isExit), WP_FIELD(isPrivacyPolicy), WP_FIELD(isWatchVideo), WP_FIELD(isSettingsPanel)}};

void MainMenuScript::start() {
    // Play's delay counts game-clock seconds, so a time scale left at 0 by an earlier scene would
    // hold nextscene back for good.
    engine().time().timeScale = 1;
    isExit = false;
    isWatchVideo = false;
    isSettingsPanel = false;
    showCoins(); // already right in the first drawn frame
}

void MainMenuScript::update() {
    if (engine().input().backDown())
        backKey();
    // The balance is read again each frame, so a change made anywhere in the store shows without a
    // notification.
    showCoins();
}

void MainMenuScript::showCoins() {
    // A store without "TotalEarning" reads as 0 and gives "￥ 0". A missing label is passed over
    // silently, since an error here would repeat every frame.
    if (Label* label = totalearning.get())
        label->text = coinText(engine().store().getInt("TotalEarning"));
}

std::string MainMenuScript::coinText(int balance) { return "￥ " + std::to_string(balance); }

// One flag set and the other three clear picks a row; all clear opens the exit panel; two or
// more set match nothing.
void MainMenuScript::backKey() {
    // Counts the open panels. With the settings open, ExitFun brings the sum to 2: no row below
    // matches and Back does nothing until one of the two is closed by its own button.
    const int set = int{isExit} + int{isPrivacyPolicy} + int{isWatchVideo} + int{isSettingsPanel};
    if (set == 1 && isWatchVideo) {
        setShown(WatchVideo, false, "MainMenuScript.WatchVideo");
        isWatchVideo = false;
    } else if (set == 1 && isExit) {
        setShown(exitPanel, false, "MainMenuScript.exitPanel");
        isExit = false;
    } else if (set == 0) {
        setShown(exitPanel, true, "MainMenuScript.exitPanel");
        // With the flag set, the next press finds a sum of 1 and takes the exit row above, so
        // repeated Back presses open and close this panel in turn.
        isExit = true;
    } else if (set == 1 && isSettingsPanel) {
        setShown(settingsPanel, false, "MainMenuScript.settingsPanel");
        isSettingsPanel = false;
    } else if (set == 1 && isPrivacyPolicy) {
        setShown(privacyPolicyPanel, false, "MainMenuScript.privacyPolicyPanel");
        isPrivacyPolicy = false;
    }
}

void MainMenuScript::playButtonSound() {
    if (AudioSource* source = MusicButton.get())
        source->play();
    else
        log::error("MainMenuScript.MusicButton is not set");
}

// [SECTION] Play

void MainMenuScript::Play() {
    setShown(loading, true, "MainMenuScript.loading");
    // Scheduled by name, so the string must follow any renaming of nextscene. The host message
    // below goes out at the press, ten seconds before the scene is asked for.
    invoke("nextscene", playDelay);
    SendMsgAndroidUtil::Instance().ClickSelectBtn("PlayBtn");
}

void MainMenuScript::nextscene() { engine().loadScene("Vehicle Selection"); }

// [SECTION] Store pages and the privacy policy

void MainMenuScript::MoreApps(const std::string&) {
    // Without a configuration the press is logged and opens nothing, but the button sound still
    // plays.
    if (ReaderXMLController* config = ReaderXMLController::instance.get())
        config->moreapps_Link();
    else
        log::error("MainMenuScript: no configuration to open more apps with");
    playButtonSound();
}

// Builds the store address from the app's own package id, so unlike MoreApps it needs no
// configuration object.
void MainMenuScript::RateUs() { engine().app().openUrl("market://details?id=" + std::string(App::packageId())); }

void MainMenuScript::PrivacyPolicy(const std::string& url) {
    isPrivacyPolicy = false;
    engine().app().openUrl(url);
    playButtonSound();
    // Stores the same mark as PrivacyPolicyHidePanel, so opening the policy here counts like
    // closing its panel. _visitprivacypolicy opens a page without storing anything.
    engine().store().setInt("privacypolicy", 1);
}

void MainMenuScript::_visitprivacypolicy() { engine().app().openUrl(build::privacyPolicyUrl); }

void MainMenuScript::PrivacyPolicyShowPanel() {
    isPrivacyPolicy = true;
    setShown(privacyPolicyPanel, true, "MainMenuScript.privacyPolicyPanel");
}

void MainMenuScript::PrivacyPolicyHidePanel() {
    isPrivacyPolicy = false;
    setShown(privacyPolicyPanel, false, "MainMenuScript.privacyPolicyPanel");
    // Closing the panel with the Back key does not pass through here and leaves the stored value
    // as it was.
    engine().store().setInt("privacypolicy", 1);
}

// [SECTION] Panels

void MainMenuScript::SettignsPanelTrue() {
    // Opening sets the flag, shows the panel and tells the host in one call. Closing is split
    // between the next two operations, so a close button that must both report and hide has to
    // call both; the Back key hides without reporting.
    isSettingsPanel = true;
    setShown(settingsPanel, true, "MainMenuScript.settingsPanel");
    SendMsgAndroidUtil::Instance().ClickOpenUIBtn("SettingPanel", true);
}

void MainMenuScript::SettingPanelFalse() { SendMsgAndroidUtil::Instance().ClickOpenUIBtn("SettingPanel", false); }

void MainMenuScript::SettignsPanelFalse() {
    setShown(settingsPanel, false, "MainMenuScript.settingsPanel");
    isSettingsPanel = false;
}

void MainMenuScript::ExitFun() {
    isExit = true;
    setShown(exitPanel, true, "MainMenuScript.exitPanel");
}

void MainMenuScript::YesExit() { engine().app().quit(); }

void MainMenuScript::NoQuit() {
    isExit = false;
    setShown(exitPanel, false, "MainMenuScript.exitPanel");
}

void MainMenuScript::shop() {
    // The flag is what lets the Back key close this panel; showing the object without it would
    // make Back open the exit panel instead.
    isWatchVideo = true;
    setShown(WatchVideo, true, "MainMenuScript.WatchVideo");
}

void MainMenuScript::Nowatchvideo() {
    isWatchVideo = false;
    setShown(WatchVideo, false, "MainMenuScript.WatchVideo");
}

// Brings back the two buttons and leaves the panels and their flags alone.
void MainMenuScript::Back_To_MainMenu() {
    setShown(playbutton, true, "MainMenuScript.playbutton");
    setShown(quitbutton, true, "MainMenuScript.quitbutton");
}

} // namespace wp

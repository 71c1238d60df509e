// The shipped main menu: coin label, Play (ten seconds behind the loading overlay, then the
// garage), store pages, the privacy policy, and the settings, exit and watch-video panels with
// the Back key. Depends on the progress store, the host bridge and the configuration singleton.
#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

#include <string>

namespace wp {

// Every reference is scene data. The four panel flags change only through this component's own
// operations: a panel shown or hidden by other means keeps its flag as it was.
class MainMenuScript : public Component {
    WP_COMPONENT(MainMenuScript)
public:
    static constexpr float playDelay = 10; // game-clock seconds from Play to the garage

    Ref<GameObject> loading;
    Ref<GameObject> settingsPanel;
    Ref<GameObject> exitPanel;
    Ref<GameObject> privacyPolicyPanel;
    Ref<GameObject> WatchVideo;
    Ref<GameObject> playbutton;
    Ref<GameObject> quitbutton;
    Ref<AudioSource> MusicButton; // played by the more-apps and privacy-policy buttons
    Ref<Label> totalearning;      // "￥ " + TotalEarning

    void start() override;
    void update(); // the Back key, then the coin label

    void Play();
    void nextscene();
    void MoreApps(const std::string& ignored);
    void RateUs();
    void PrivacyPolicy(const std::string& url);
    void _visitprivacypolicy();
    void PrivacyPolicyShowPanel();
    void PrivacyPolicyHidePanel();
    void SettignsPanelTrue();
    void SettingPanelFalse();  // only tells the host the panel closed
    void SettignsPanelFalse(); // only hides the panel
    void ExitFun();
    void YesExit();
    void NoQuit();
    void shop();
    void Nowatchvideo();
    void Back_To_MainMenu();
    void RewardedVideo() {}
    void LevelSelectionFalse() {}
    void UnlockAll() {}

    // "￥ " followed by the balance, as the coin label shows it.
    [[nodiscard]] static std::string coinText(int balance);

private:
    void showCoins();
    void backKey();
    void playButtonSound();

    bool isExit = false;
    bool isPrivacyPolicy = false;
    bool isWatchVideo = false;
    bool isSettingsPanel = false;
};

} // namespace wp

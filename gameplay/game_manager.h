// The level scene's manager: mission panel over a frozen clock, start, pause and resume, the
// three outcomes (success, failure, time-up) with their panels and sounds, coins and unlocks,
// and leaving through Next, Restart or Main menu. Reports each step to the host bridge.
#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/per_engine.h"
#include "platform/ui.h"

#include <string_view>

namespace wp {

class TimeController;

// On one object of the level scene, together with its TimeController and the AudioSource all
// its one-shot sounds play through. Every object reference is scene data.
class GameManager : public Component {
    WP_COMPONENT(GameManager)
public:
    static PerEngine<Ref<GameManager>> instance; // the scene's manager, set when it is created
    // The level's manager: `instance` while it lives, else the first loaded one (inactive ones
    // included) or null. No walk over the scene when the manager is up.
    [[nodiscard]] static GameManager* find(const Engine& engine);

    Ref<GameObject> Sucesspanel;
    Ref<GameObject> Failedpanel;
    Ref<GameObject> Timeuppanel;
    Ref<GameObject> Pausedpanel;
    Ref<GameObject> Missionpanel;
    Ref<GameObject> ImageFade;   // carries an Animator (trigger "fade")
    Ref<GameObject> pausedbt;    // the three gameplay controls: pause button,
    Ref<GameObject> gameplay;    // in-play display,
    Ref<GameObject> gamecontrol; // on-screen driving controls
    Ref<GameObject> AsActionCam; // driving camera, shown when the drive starts
    AudioClip onsucess;
    AudioClip onfail;              // failure and time-up
    AudioClip btsound;             // button click
    Ref<GameObject> AnimCamera;    // intro camera, carries an Animator
    Ref<FilledImage> health;       // the player vehicle's health bar
    Ref<GameObject> missionFailed; // banner slid in when the player's vehicle is lost
    Ref<GameObject> missionAccomp;
    Ref<GameObject> misionjob; // banner slid in when an enemy is wrecked
    Ref<GameObject> newBest;   // on the success panel, shown when the win beat the level's best time

    void awake() override;
    void start() override;

    void showMissionDescription();
    void OnMissionStart();
    void OnPause();
    void OnResume();
    void OnTimesup();
    void OnFailedAfter(float settime); // OnFailed after settime game-clock seconds (usually 3)
    void OnFailed();                   // does nothing once an outcome has been shown
    void OnSucessAfter(float settime); // OnSucess after settime game-clock seconds (usually 3)
    void OnSucess();                   // does nothing once an outcome has been shown
    void OnNext();
    void OnRestart();
    void OnMainMenu();
    void ClearGamePlayUI();
    void ShowGamePlayUI();

    // The intro camera sequence (4.5 s of camera animation, a fade, then the mission panel
    // 1 s later). Nothing in the level flow starts it; run it with startRoutine.
    Routine startAnimation();

private:
    void setGamePlayUI(bool shown);
    void play(const AudioClip& clip);
    void setClock(bool running);
    // Coins, the unlock counter of the won level's mode and the level's record, in one group.
    // True when the win beat the level's best time.
    bool creditWin(int levelIndex);

    Ref<TimeController> timeController;
    // An outcome panel is up. Delayed outcomes that come due in the same frame as the first
    // (two wrecks in one frame) would otherwise each pay and report again.
    bool outcomeShown_ = false;
};

} // namespace wp

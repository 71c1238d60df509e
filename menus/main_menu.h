// The simpler main menu: four buttons and an exit dialog; Play advances by build order, the first
// time in a run after twenty seconds behind the loading overlay. Depends on the configuration
// singleton for the store pages.
#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/per_engine.h"

namespace wp {

// Every reference is scene data; buttonSound plays once per press through the AudioSource on
// this component's object.
class MainMenu : public Component {
    WP_COMPONENT(MainMenu)
public:
    static constexpr float firstPlayDelay = 20; // game-clock seconds
    static PerEngine<bool> firstcheck;          // set by the first Play of the run, never stored

    Ref<GameObject> btplay;
    Ref<GameObject> btmoreapps;
    Ref<GameObject> btrateus;
    Ref<GameObject> btexit;
    Ref<GameObject> dialogexit;
    Ref<GameObject> loading;
    AudioClip buttonSound;

    void start() override; // showbutton

    void showbutton();
    void Play();
    void playnextscene();
    void MoreApps();
    void RateUs();
    void Exit();
    void ButtonYes();
    void ButtonNo();

private:
    void click();
    void showButtons(bool shown);
    void loadNext();
};

} // namespace wp

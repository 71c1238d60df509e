// The mode screen ("Missions"): three mode buttons that open their level screen 8 s later
// behind the loading overlay, and Back to "Main Menu" at once.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"

namespace wp {

// Button "Mission0" opens "Levelselection 1", "Mission1" opens "Levelselection" and "Mission2"
// opens "Levelselection 2". Pending loads die with the scene, so Back cancels them; of two loads
// due in the same frame only the first leaves.
class MissionSelection : public Component {
    WP_COMPONENT(MissionSelection)
public:
    Ref<GameObject> loading; // overlay shown while a load is pending

    // Mode buttons (the argument is ignored): overlay, load in 8 s, host message.
    void mission(int missionNum);
    void mission1(int missionNum);
    void mission2(int missionNum);
    void loadscene();  // "Levelselection 1"
    void loadscene1(); // "Levelselection"
    void loadscene2(); // "Levelselection 2"
    // Overlay, "Main Menu" at once, host message "ClickBackToMainMenuBtn".
    void Back_to_mainmenu();

private:
    void chooseMode(const char* load, const char* button);
    void leaveFor(const char* scene);

    bool leaving_ = false; // a load has been asked for: the screen is going away
};

} // namespace wp

// The mode buttons as delayed loads by name.
// Depends on the host bridge for the button reports.
#include "menus/mission_selection.h"

#include "gameplay/scene_refs.h"
#include "hostbridge/send_msg_android_util.h"
#include "platform/engine.h"

namespace wp {

// Turns a mode button into a delayed scene load. The three mission operations share chooseMode,
// which schedules one of the loadscene operations by name; those and Back all leave through
// leaveFor, whose flag lets one load through.
const ClassInfo MissionSelection::info{"MissionSelection",
                                       {WP_OP(mission), WP_OP(mission1), WP_OP(mission2), WP_OP(loadscene),
                                        WP_OP(loadscene1), WP_OP(loadscene2), WP_OP(Back_to_mainmenu)},
                                       {WP_FIELD(loading)}};

namespace {
constexpr float loadDelay = 8;
}

void MissionSelection::chooseMode(const char* load, const char* button) {
    setShown(loading, true, "MissionSelection.loading");
    // Each press schedules its own load: "Mission0" at 0 s and "Mission1" at 3 s fall due at 8 s
    // and 11 s, and the first one takes the screen away.
    invoke(load, loadDelay);
    SendMsgAndroidUtil::Instance().ClickSelectBtn(button);
}

void MissionSelection::mission(int) { chooseMode("loadscene", "Mission0"); }
void MissionSelection::mission1(int) { chooseMode("loadscene1", "Mission1"); }
void MissionSelection::mission2(int) { chooseMode("loadscene2", "Mission2"); }

void MissionSelection::leaveFor(const char* scene) {
    if (leaving_)
        return;
    // Keeps loadScene's answer rather than plain true, so a refused load leaves the screen able to
    // ask again.
    leaving_ = engine().loadScene(scene);
}

// The operation's number differs from the scene's in this line and the next; the pairing is by
// these strings.
void MissionSelection::loadscene() { leaveFor("Levelselection 1"); }
void MissionSelection::loadscene1() { leaveFor("Levelselection"); }
void MissionSelection::loadscene2() { leaveFor("Levelselection 2"); }

void MissionSelection::Back_to_mainmenu() {
    setShown(loading, true, "MissionSelection.loading");
    leaveFor("Main Menu");
    SendMsgAndroidUtil::Instance().ClickSelectBtn("BackToMainMenuBtn");
}

} // namespace wp

// The level screens: unlock display, level choice, panels, Back key and coin label.
// Depends on the level index of the level scene and the host bridge.
#include "menus/level_selection.h"

#include "ambient/pulses.h"
#include "gameplay/level_manegs.h"
#include "gameplay/scene_refs.h"
#include "hostbridge/send_msg_android_util.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

#include <algorithm>
#include <string>

namespace wp {
namespace {

// Runs the level selection screens: three component types share one base and differ in the mode
// number they pass to it. start() reads the mode's progress counter and unlocks buttons to match;
// LoadLevel() records the choice, shows the loading overlay and enters the gameplay scene after
// this delay. Scene changes go through leaveFor(), so a delayed load and a button press cannot
// both start one. isWatchVideo and isExit tell update() which panel the Back key should act on.
constexpr float loadDelay = 8;

} // namespace

// One list of operations and one of fields serve all three classes, so an entry added here is
// registered for each of them.
#define WP_LEVEL_SCREEN_OPS                                                                                      \
    {                                                                                                            \
        WP_OP(UnlockLevels), WP_OP(LoadLevel), WP_OP(loadscene), WP_OP(Go_To_GamePlay), WP_OP(Back_to_mainmenu), \
            WP_OP(shop), WP_OP(Nowatchvideo), WP_OP(WatchVideo), WP_OP(YesExit), WP_OP(NoQuit)                   \
    }
#define WP_LEVEL_SCREEN_FIELDS                                                                         \
    {                                                                                                  \
        WP_FIELD(levelselection), WP_FIELD(loading), WP_FIELD(watchvideoanel), WP_FIELD(exitpanel),    \
            WP_FIELD(totalearning), WP_FIELD(unlockLevelNum), WP_FIELD(isWatchVideo), WP_FIELD(isExit) \
    }

const ClassInfo LevelSelection::info{"LevelSelection", WP_LEVEL_SCREEN_OPS, WP_LEVEL_SCREEN_FIELDS};
const ClassInfo LevelSelection1::info{"LevelSelection1", WP_LEVEL_SCREEN_OPS, WP_LEVEL_SCREEN_FIELDS};
const ClassInfo LevelSelection2::info{"LevelSelection2", WP_LEVEL_SCREEN_OPS, WP_LEVEL_SCREEN_FIELDS};

#undef WP_LEVEL_SCREEN_OPS
#undef WP_LEVEL_SCREEN_FIELDS

// The number passed on selects the entry of the level data that mode() looks up.
LevelSelection::LevelSelection() : LevelSelectionScreen(0) {}
LevelSelection1::LevelSelection1() : LevelSelectionScreen(1) {}
LevelSelection2::LevelSelection2() : LevelSelectionScreen(2) {}

// Puts the actual class name in front, so a log line tells which of the three screens it came
// from.
std::string LevelSelectionScreen::field(std::string_view name) const {
    return std::string(classInfo().name()) + "." + std::string(name);
}

// May return null, after logging the mode number; callers have to check the result before using
// it.
const LevelMode* LevelSelectionScreen::mode() const {
    const LevelMode* mode = levelModes().mode(modeNumber_);
    if (!mode)
        log::error(field("mode") + ": the level data has no mode " + std::to_string(modeNumber_));
    return mode;
}

void LevelSelectionScreen::start() {
    engine().app().keepAwake = true;
    if (const LevelMode* m = mode()) {
        Store& store = engine().store();
        // The counter holds the newest unlocked level, so it goes one past the end once the last
        // level is won: with 10 levels it runs from 1 to 11.
        const int counterAfterLastWin = m->levelCount + 1;
        int counter = store.getInt(m->counterKey);
        if (counter < 0)
            log::error(field("start") + ": stored " + m->counterKey + " " + std::to_string(counter) +
                       " is below 0; counting it as a first visit");
        // Zero is the normal first visit and is written back as 1, so level 1 is open. A negative
        // value is treated the same way, after the error above.
        if (counter <= 0) {
            counter = 1;
            store.setInt(m->counterKey, counter);
        } else if (counter > counterAfterLastWin) {
            log::error(field("start") + ": stored " + m->counterKey + " " + std::to_string(counter) + " is above " +
                       std::to_string(counterAfterLastWin) + "; showing every level unlocked");
        }
        // Must be set before the call below, because UnlockLevels() takes the newest level from
        // this field and not from its argument.
        unlockLevelNum = counter;
        UnlockLevels(unlockLevelNum);
    }
    engine().time().timeScale = 1;
    isExit = false;
    showCoins(); // already right in the first drawn frame
}

void LevelSelectionScreen::UnlockLevels(int num) {
    const int buttons = static_cast<int>(levelsHolder.size());
    // Bounded by the number of buttons as well, since the counter can be larger than the list.
    for (int i = 0; i < std::min(num, buttons); ++i) {
        Button* button = levelsHolder[static_cast<std::size_t>(i)].get();
        // The lock icon is expected as the button's child number 1, so reordering the children in
        // the scene would hide the wrong object.
        GameObject* lock = button ? button->gameObject().child(1) : nullptr;
        if (lock)
            lock->setActive(false);
        else
            log::error(field("levelsHolder") + " element " + std::to_string(i) + " has no lock icon");
    }
    // The newest unlocked level; past the last button (every level won) the last one.
    const int newest = std::min(unlockLevelNum, buttons) - 1;
    // Happens when the holder has no buttons or nothing is unlocked; the index would be -1.
    if (newest < 0)
        return;
    Button* button = levelsHolder[static_cast<std::size_t>(newest)].get();
    if (!button) {
        log::error(field("levelsHolder") + " element " + std::to_string(newest) + " is not set");
        return;
    }
    // The pulse and the initial focus both go to the newest level, to lead the player to it. With
    // 10 buttons and a counter of 11, that is index 9.
    if (BubbleFast* pulse = button->gameObject().getComponent<BubbleFast>())
        pulse->setEnabled(true);
    else
        log::error(field("levelsHolder") + " element " + std::to_string(newest) + " has no BubbleFast");
    button->interactable = true;
    button->focus = Button::Focus::first;
}

void LevelSelectionScreen::LoadLevel(int levelNum) {
    // A locked level is refused silently, as an ordinary press. The later range check is still
    // needed, because after the last win the counter itself is one above the highest level.
    if (levelNum > unlockLevelNum)
        return;
    const LevelMode* m = mode();
    if (!m)
        return;
    if (levelNum < 1 || levelNum > m->levelCount) {
        log::error(field("LoadLevel") + ": no level " + std::to_string(levelNum) + " (levels are 1 to " +
                   std::to_string(m->levelCount) + ")");
        return;
    }
    engine().store().setInt("Level", levelNum);
    // Converts a level number within the mode into an index across all modes: if the mode's first
    // index is 10, level 3 becomes 12.
    LevelManegs::Levelindex = m->firstLevelIndex + levelNum - 1;
    setShown(levelselection, false, field("levelselection"));
    setShown(loading, true, field("loading"));
    // Calls loadscene() by its name, so the method and this string have to be renamed together.
    // The loading overlay stays up during the wait.
    invoke("loadscene", loadDelay);
    SendMsgAndroidUtil::Instance().ClickSelectBtn("LevelSelection" + std::to_string(m->number) + "Mod" +
                                                  std::to_string(levelNum));
}

void LevelSelectionScreen::leaveFor(const char* scene) {
    if (leaving_)
        return;
    // Keeps the result of the request: once a load is accepted, later calls do nothing, while a
    // refused one leaves the screen free to try again.
    leaving_ = engine().loadScene(scene);
}

void LevelSelectionScreen::loadscene() { leaveFor("Gameplay"); }

void LevelSelectionScreen::Go_To_GamePlay() {
    setShown(loading, true, field("loading"));
    leaveFor("Gameplay");
}

void LevelSelectionScreen::Back_to_mainmenu() {
    setShown(loading, true, field("loading"));
    leaveFor("Missions");
    SendMsgAndroidUtil::Instance().ClickSelectBtn("BackToMissionsBtn");
}

void LevelSelectionScreen::shop() {
    isWatchVideo = true;
    setShown(watchvideoanel, true, field("watchvideoanel"));
}

void LevelSelectionScreen::Nowatchvideo() {
    isWatchVideo = false;
    setShown(watchvideoanel, false, field("watchvideoanel"));
}

void LevelSelectionScreen::YesExit() { engine().app().quit(); }

void LevelSelectionScreen::NoQuit() {
    isExit = false;
    setShown(exitpanel, false, field("exitpanel"));
}

void LevelSelectionScreen::update() {
    if (engine().input().backDown()) {
        // The video panel comes first: Back closes it and leaves the exit panel alone. Otherwise
        // each press toggles the exit panel, open on one and closed on the next.
        if (isWatchVideo) {
            setShown(watchvideoanel, false, field("watchvideoanel"));
            isWatchVideo = false;
        } else if (!isExit) {
            setShown(exitpanel, true, field("exitpanel"));
            isExit = true;
        } else {
            setShown(exitpanel, false, field("exitpanel"));
            isExit = false;
        }
    }
    // Refreshed every frame, so a change of the balance in the store shows without any
    // notification.
    showCoins();
}

void LevelSelectionScreen::showCoins() {
    if (Label* coins = totalearning.get())
        coins->text = "￥ " + std::to_string(engine().store().getInt("TotalEarning"));
}

} // namespace wp

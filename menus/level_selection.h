// The level screens of the three modes: a button per level with lock icons, the newest unlocked
// level pulsing, the coin label, the watch-video and exit panels and the Back key. Choosing an
// unlocked level sets the current level index and opens "Gameplay" 8 s later.
#pragma once

#include "gameplay/level_modes.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace wp {

// The screen's behaviour, shared by LevelSelection (mode 0), LevelSelection1 (mode 1) and
// LevelSelection2 (mode 2).
//
// A counter c unlocks buttons 1 to c; button c pulses and is made interactable. A counter beyond
// the buttons (11 once a ten-level mode's last level is won) unlocks them all and highlights the
// last one. A stored counter below 1 reads as a first visit (1 is stored); one above the levels
// plus one is logged and left as stored. The mode (its counter, levels) is levelModes()'s.
class LevelSelectionScreen : public Component {
public:
    std::vector<Ref<Button>> levelsHolder; // level buttons in order; child 1 of each is its lock
    Ref<GameObject> levelselection;        // the panel of level buttons, hidden once a level is chosen
    Ref<GameObject> loading;               // overlay while "Gameplay" is pending
    Ref<GameObject> watchvideoanel;
    Ref<GameObject> exitpanel;
    Ref<Label> totalearning; // "￥ " + coins, every frame

    // Keeps the screen awake, reads the counter (storing 1 for a first visit), shows the unlocks,
    // runs the game clock and closes the exit panel's flag.
    void start() override;
    // The Back key (watch-video panel first, then the exit panel), then the coin label.
    void update();

    // Hides the locks of buttons 1 to num; the button of the counter read at start pulses and is
    // made interactable.
    void UnlockLevels(int num);
    // Button n (1 to the mode's levels): refused above the counter; else stores "Level", sets the level index,
    // shows the overlay, loads "Gameplay" in 8 s and reports "Click" + "LevelSelection<m>Mod<n>".
    void LoadLevel(int levelNum);
    void loadscene();      // "Gameplay"
    void Go_To_GamePlay(); // overlay and "Gameplay" at once, level index untouched
    // Overlay and "Missions" at once; reports "ClickBackToMissionsBtn".
    void Back_to_mainmenu();
    void shop();         // opens the watch-video panel
    void Nowatchvideo(); // closes it
    void WatchVideo() {} // the panel asks for no video
    void YesExit();      // quits the application
    void NoQuit();       // closes the exit panel

protected:
    explicit LevelSelectionScreen(int modeNumber) : modeNumber_(modeNumber) {}

    int unlockLevelNum = 0; // the counter as read at start
    bool isWatchVideo = false;
    bool isExit = false;

private:
    [[nodiscard]] std::string field(std::string_view name) const;
    // The screen's mode, or null (logged) when the data has none.
    [[nodiscard]] const LevelMode* mode() const;
    void showCoins();
    // Asks for the scene once: of two loads due in the same frame only the first leaves.
    void leaveFor(const char* scene);

    int modeNumber_;
    bool leaving_ = false;
};

class LevelSelection : public LevelSelectionScreen {
    WP_COMPONENT(LevelSelection)
public:
    LevelSelection();
};

class LevelSelection1 : public LevelSelectionScreen {
    WP_COMPONENT(LevelSelection1)
public:
    LevelSelection1();
};

class LevelSelection2 : public LevelSelectionScreen {
    WP_COMPONENT(LevelSelection2)
public:
    LevelSelection2();
};

} // namespace wp

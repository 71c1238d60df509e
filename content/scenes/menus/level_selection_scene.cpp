// "Levelselection", "Levelselection 1" and "Levelselection 2": a button for each level of one
// mode (ten in every shipped mode) with their lock icons and pulses, the coin label, Back to the mode screen, the
// watch-video and exit panels, and the loading overlay of the 8 s wait.
//
// [SECTION] Level buttons
// [SECTION] Panels
// [SECTION] Scene
#include "content/scene_builders.h"

#include "ambient/pulses.h"
#include "content/scenes/menus/mode_looks.h"
#include "content/scenes/widgets/button_clicks.h"
#include "content/scenes/widgets/loading_overlay.h"
#include "content/scenes/widgets/menu_widgets.h"
#include "gameplay/level_records.h"
#include "hostbridge/desktop_ends.h"
#include "hostbridge/load_scene.h"
#include "menus/level_selection.h"
#include "menus/screen_shape_layout.h"
#include "menus/tweens.h"
#include "platform/engine.h"
#include "platform/store.h"

#include <string>

namespace wp::content {
namespace {

using namespace menu;

void slideIn(GameObject& o, Tweenbuttons from, float distance) {
    tweens& t = o.addComponent<tweens>();
    t.buttonTween = from;
    t.startpos_anim = distance;
    t.easetype = Ease::outBack;
    t.complete_animtime = 0.45f;
}

// [SECTION] Level buttons

// A padlock drawn from plates: shackle (two posts and a bar) over a body with a keyhole.
void padlock(Scene& s, GameObject& parent) {
    const Color metal{0.85f, 0.87f, 0.9f, 1};
    backing(widget(s, "ShackleLeft", parent, {{0.5f, 0.5f}, {-15, 22}, {8, 30}}), metal);
    backing(widget(s, "ShackleRight", parent, {{0.5f, 0.5f}, {15, 22}, {8, 30}}), metal);
    backing(widget(s, "ShackleTop", parent, {{0.5f, 0.5f}, {0, 36}, {38, 8}}), metal);
    GameObject& body = widget(s, "Body", parent, {{0.5f, 0.5f}, {0, -6}, {56, 44}});
    backing(body, {1, 0.78f, 0.25f, 1});
    backing(widget(s, "Keyhole", body, {{0.5f, 0.5f}, {0, 2}, {8, 18}}), {0.25f, 0.18f, 0.05f, 1});
}

// Button n: child 0 its number, child 1 its lock (a dark cover with a padlock), child 2 a "Won"
// tag on levels already won, child 3 the level's stars and best time once won, a pulse that the
// screen enables for the newest level. Every button takes presses; the screen refuses locked
// levels. Five by two in landscape, two by five in portrait.
Button& levelButton(Scene& s, GameObject& grid, LevelSelectionScreen& screen, ScreenShapeLayout& layout, int n,
                    Color color, bool won, const std::string& record) {
    const int index = n - 1;
    const int portraitRow = index / 2;
    const Rect place{{0.5f, 0.5f}, {static_cast<float>(index % 5 - 2) * 220, index < 5 ? 95.0f : -95.0f}, {190, 160}};
    Button& b = button(s, "Level" + std::to_string(n), grid, place, "", color, screen, "LoadLevel", n);
    GameObject& o = b.gameObject();
    layout.add(*o.getComponent<RectTransform>(),
               {index % 2 == 0 ? -230.0f : 230.0f, static_cast<float>(2 - portraitRow) * 330}, {400, 290});
    text(s, "Number", o, {{0.5f, 0.5f}, {0, 30}, {180, 90}}, std::to_string(n), 64);
    GameObject& lock = stretched(s, "Lock", o);
    backing(lock, {0.02f, 0.03f, 0.05f, 0.6f});
    padlock(s, widget(s, "Padlock", lock, {{0.5f, 0}, {0, 36}, {60, 80}}));
    text(s, "Won", o, {{0.5f, 0}, {0, 42}, {180, 30}}, "Won", 26, gold).gameObject().setActive(won);
    text(s, "Record", o, {{0.5f, 0}, {0, 14}, {180, 24}}, record, 22, gold).gameObject().setActive(!record.empty());
    o.addComponent<BubbleFast>().setEnabled(false);
    return b;
}

// [SECTION] Panels

void buildPanels(Scene& s, GameObject& canvas, LevelSelectionScreen& screen) {
    GameObject* box = nullptr;
    screen.watchvideoanel = &panel(s, canvas, "WatchVideoPanel", "Free coins", {720, 400}, box, gold);
    text(s, "Where", *box, {{0.5f, 0.5f}, {0, 40}, {660, 36}}, "Rewarded videos play in the garage:", 28, soft);
    text(s, "Reward", *box, {{0.5f, 0.5f}, {0, 0}, {660, 36}}, "each one earns 100 coins.", 28, soft);
    button(s, "CloseButton", *box, {{0.5f, 0}, {0, 60}, {240, 64}}, "OK", go, screen, "Nowatchvideo");
    slideIn(*box, Tweenbuttons::bringToTop, 600);

    screen.exitpanel = &panel(s, canvas, "ExitPanel", "Leave the game?", {720, 400}, box);
    text(s, "Saved", *box, {{0.5f, 0.5f}, {0, 20}, {660, 36}}, "Your coins and levels are kept.", 26, soft);
    button(s, "YesButton", *box, {{0.5f, 0}, {-130, 60}, {240, 64}}, "Yes", leave, screen, "YesExit");
    button(s, "NoButton", *box, {{0.5f, 0}, {130, 60}, {240, 64}}, "No", go, screen, "NoQuit").focus =
        Button::Focus::first;
    slideIn(*box, Tweenbuttons::bringToTop, 600);
}

// [SECTION] Scene

template <class Screen>
void buildLevelScreen(Scene& s, int mode) {
    const ModeLook& look = modeLooks[static_cast<std::size_t>(mode)];
    GameObject& root = s.create("LevelSelection");
    Screen& screen = root.addComponent<Screen>();
    root.addComponent<LoadScene>().sceneName = s.name();

    GameObject& canvas = menu::canvas(s);
    backing(stretched(s, "Background", canvas), screenColor);
    text(s, "Title", canvas, {{0.5f, 1}, {0, -60}, {800, 70}}, look.title, 56, gold);
    text(s, "Hint", canvas, {{0.5f, 1}, {0, -112}, {800, 32}}, "Choose a level", 26, soft);

    GameObject& coins = widget(s, "CoinPlate", canvas, {{0, 1}, {150, -50}, {260, 64}});
    backing(coins, plate);
    screen.totalearning = &text(s, "TotalEarning", coins, {{0.5f, 0.5f}, {0, 0}, {240, 60}}, "￥ 0", 34, gold);

    ScreenShapeLayout& layout = root.addComponent<ScreenShapeLayout>();
    GameObject& grid = widget(s, "LevelButtons", canvas, {{0.5f, 0.5f}, {0, -20}, {1100, 380}});
    layout.add(*grid.getComponent<RectTransform>(), {0, -10}, {900, 1640});
    if (const LevelMode* levels = levelModes().mode(mode)) {
        const int counter = s.engine().store().getInt(levels->counterKey);
        for (int n = 1; n <= levels->levelCount; ++n)
            screen.levelsHolder.push_back(
                &levelButton(s, grid, screen, layout, n, look.color, n < counter,
                             levelRecordLine(readLevelRecord(s.engine().store(), levels->firstLevelIndex + n - 1))));
    }
    slideIn(grid, Tweenbuttons::slideToRightSide, 1400);
    screen.levelselection = &grid;

    button(s, "BackButton", canvas, {{0, 0}, {130, 60}, {200, 70}}, "Back", leave, screen, "Back_to_mainmenu");
    Button& freeCoins =
        button(s, "FreeCoinsButton", canvas, {{1, 0}, {-150, 60}, {240, 70}}, "Free coins", neutral, screen, "shop");
    freeCoins.gameObject().addComponent<bubbleEffect>();
    freeCoins.bind(canvas.addComponent<DesktopEnds>(), "NoVideos");

    buildPanels(s, canvas, screen);
    screen.loading = &buildLoadingOverlay(s, canvas, 8);
    addButtonClicks(s, root, canvas);
}

} // namespace

void buildLevelSelectionScene(Scene& s, int mode) {
    switch (mode) {
    case 0: buildLevelScreen<LevelSelection>(s, 0); break;
    case 1: buildLevelScreen<LevelSelection1>(s, 1); break;
    default: buildLevelScreen<LevelSelection2>(s, 2); break;
    }
}

} // namespace wp::content

// "Missions", the mode screen: three mode cards that slide in, Back to the main menu and the
// loading overlay of the 8 s wait.
#include "content/scene_builders.h"

#include "content/scenes/menus/menu_backdrop.h"
#include "content/scenes/menus/mode_looks.h"
#include "content/scenes/widgets/button_clicks.h"
#include "content/scenes/widgets/loading_overlay.h"
#include "content/scenes/widgets/menu_widgets.h"
#include "gameplay/level_modes.h"
#include "hostbridge/load_scene.h"
#include "menus/mission_selection.h"
#include "menus/screen_shape_layout.h"
#include "menus/tweens.h"
#include "platform/engine.h"
#include "platform/store.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace wp::content {
namespace {

using namespace menu;

struct ModeCard {
    const char* name; // button object
    const char* operation;
};

// The card reported as "Mission0" opens mode 0's levels, and so on.
constexpr std::array<ModeCard, modeCount> cards{{
    {"Mission0", "mission"},
    {"Mission1", "mission1"},
    {"Mission2", "mission2"},
}};

// "k of n won": how many of the mode's levels are won, as the counter tells (one past the last
// after the last); empty without the mode.
std::string progressLine(const Store& store, const LevelMode* mode) {
    if (!mode)
        return {};
    const int won = std::clamp(store.getInt(mode->counterKey) - 1, 0, mode->levelCount);
    return std::to_string(won) + " of " + std::to_string(mode->levelCount) + " won";
}

// "Ten levels in each." when the modes hold as many levels each.
std::string levelsLine() {
    static constexpr const char* counts[] = {"One level",  "Two levels",   "Three levels", "Four levels", "Five levels",
                                             "Six levels", "Seven levels", "Eight levels", "Nine levels", "Ten levels"};
    const std::vector<LevelMode>& modes = levelModes().modes;
    const bool even = !modes.empty() && std::all_of(modes.begin(), modes.end(), [&](const LevelMode& m) {
        return m.levelCount == modes.front().levelCount;
    });
    const int n = even ? modes.front().levelCount : 0;
    return n >= 1 && n <= maxLevelsPerMode ? std::string(counts[n - 1]) + " in each. Win one to open the next."
                                           : "Win a level to open the next.";
}

void slideIn(GameObject& o, Tweenbuttons from, float distance, float delay) {
    tweens& t = o.addComponent<tweens>();
    t.buttonTween = from;
    t.startpos_anim = distance;
    t.easetype = Ease::outBack;
    t.delaytime = delay;
    t.complete_animtime = 0.5f;
}

} // namespace

void buildMissionsScene(Scene& s) {
    GameObject& root = s.create("MissionSelection");
    MissionSelection& screen = root.addComponent<MissionSelection>();
    root.addComponent<LoadScene>().sceneName = "Missions";

    GameObject& canvas = menu::canvas(s);
    buildMenuBackdrop(s, 1);
    backing(stretched(s, "Background", canvas), backdropVeil);
    text(s, "Title", canvas, {{0.5f, 1}, {0, -70}, {1000, 80}}, "Choose a mode", 60, gold);
    text(s, "Hint", canvas, {{0.5f, 1}, {0, -130}, {1000, 36}}, levelsLine(), 26, soft);

    // Side by side in landscape, one above the other in portrait.
    ScreenShapeLayout& layout = root.addComponent<ScreenShapeLayout>();
    const Store& store = s.engine().store();
    float x = -400;
    float delay = 0;
    for (std::size_t mode = 0; mode < cards.size(); ++mode) {
        const ModeCard& card = cards[mode];
        const ModeLook& look = modeLooks[mode];
        Button& b = button(s, card.name, canvas, {{0.5f, 0.5f}, {x, -10}, {360, 300}}, "", look.color, screen,
                           card.operation, 0);
        if (mode == 0)
            b.focus = Button::Focus::first; // the first mode
        GameObject& o = b.gameObject();
        layout.add(*o.getComponent<RectTransform>(), {0, -x * 1.15f - 40}, {880, 420});
        text(s, "ModeTitle", o, {{0.5f, 1}, {0, -60}, {340, 64}}, look.title, 46);
        GameObject& picture = widget(s, "ArenaPicture", o, {{0.5f, 1}, {0, -146}, {330, 92}});
        RawImage& image = picture.addComponent<RawImage>();
        image.color = {1, 1, 1, 1};
        buildArenaPicture(s, mode, image, 330, 92);
        text(s, "Place", o, {{0.5f, 0}, {0, 90}, {330, 32}}, look.place, 22, soft);
        text(s, "Progress", o, {{0.5f, 0}, {0, 50}, {330, 40}},
             progressLine(store, levelModes().mode(static_cast<int>(mode))), 30, gold);
        slideIn(o, Tweenbuttons::bringToDown, 700, delay);
        x += 400;
        delay += 0.08f;
    }

    button(s, "BackButton", canvas, {{0, 0}, {130, 60}, {200, 70}}, "Back", leave, screen, "Back_to_mainmenu");

    screen.loading = &buildLoadingOverlay(s, canvas, 8);
    addButtonClicks(s, root, canvas);
}

} // namespace wp::content

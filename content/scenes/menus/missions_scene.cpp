// "Missions", the mode screen: three mode cards that slide in, Back to the main menu and the
// loading overlay of the 8 s wait.
#include "content/scene_builders.h"

#include "content/scenes/widgets/button_clicks.h"
#include "content/scenes/widgets/loading_overlay.h"
#include "content/scenes/menus/menu_backdrop.h"
#include "content/scenes/widgets/menu_widgets.h"
#include "hostbridge/load_scene.h"
#include "menus/mission_selection.h"
#include "menus/screen_shape_layout.h"
#include "menus/tweens.h"
#include "platform/engine.h"
#include "platform/store.h"

#include <algorithm>
#include <string>

namespace wp::content {
namespace {

using namespace menu;

struct ModeCard {
    const char* name;     // button object
    const char* title;
    const char* place;
    const char* counterKey;
    const char* operation;
    Color color;
};

// The card reported as "Mission0" opens mode 0's levels, and so on.
constexpr ModeCard cards[] = {
    {"Mission0", "Harbour", "Docks, cranes and stacked containers", "UnlockedLevel", "mission", {0.2f, 0.42f, 0.62f, 1}},
    {"Mission1", "Quarry", "Dust, ramps and deep pits", "UnlockedL1", "mission1", {0.6f, 0.42f, 0.2f, 1}},
    {"Mission2", "Frozen Pier", "Ice, wind and open water", "UnlockedL2", "mission2", {0.34f, 0.5f, 0.62f, 1}},
};

// How many of the mode's ten levels are won, as the counter tells (11 after the last).
int levelsWon(const Store& store, const char* counterKey) {
    return std::clamp(store.getInt(counterKey) - 1, 0, 10);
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
    text(s, "Hint", canvas, {{0.5f, 1}, {0, -130}, {1000, 36}}, "Ten levels in each. Win one to open the next.", 26,
         soft);

    // Side by side in landscape, one above the other in portrait.
    ScreenShapeLayout& layout = root.addComponent<ScreenShapeLayout>();
    const Store& store = s.engine().store();
    float x = -400;
    float delay = 0;
    for (const ModeCard& card : cards) {
        Button& b = button(s, card.name, canvas, {{0.5f, 0.5f}, {x, -10}, {360, 300}}, "", card.color, screen,
                           card.operation, 0);
        if (&card == &cards[0])
            b.focus = Button::Focus::first; // the first mode
        GameObject& o = b.gameObject();
        layout.add(*o.getComponent<RectTransform>(), {0, -x * 1.15f - 40}, {880, 420});
        text(s, "ModeTitle", o, {{0.5f, 1}, {0, -60}, {340, 64}}, card.title, 46);
        GameObject& picture = widget(s, "ArenaPicture", o, {{0.5f, 1}, {0, -146}, {330, 92}});
        RawImage& image = picture.addComponent<RawImage>();
        image.color = {1, 1, 1, 1};
        buildArenaPicture(s, static_cast<std::size_t>(&card - cards), image, 330, 92);
        text(s, "Place", o, {{0.5f, 0}, {0, 90}, {330, 32}}, card.place, 22, soft);
        text(s, "Progress", o, {{0.5f, 0}, {0, 50}, {330, 40}},
             std::to_string(levelsWon(store, card.counterKey)) + " of 10 won", 30, gold);
        slideIn(o, Tweenbuttons::bringToDown, 700, delay);
        x += 400;
        delay += 0.08f;
    }

    button(s, "BackButton", canvas, {{0, 0}, {130, 60}, {200, 70}}, "Back", leave, screen, "Back_to_mainmenu");

    screen.loading = &buildLoadingOverlay(s, canvas, 8);
    addButtonClicks(s, root, canvas);
}

} // namespace wp::content

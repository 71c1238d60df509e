// The settings panel's rows and buttons.
// Depends on the menu widget builders and the settings component.
#include "content/scenes/menus/main_menu_settings.h"

#include "content/scenes/widgets/menu_widgets.h"
#include "menus/english_line.h"
#include "menus/tweens.h"

#include <array>

namespace wp::content {
namespace {

using namespace menu;

constexpr float rowCaptionX = -340; // middle of the captions column, from the box's middle
// With the gap, choices stand 154 apart: a row of four has its centres at -120, 34, 188 and 342,
// and the last highlight ends at 417, inside the box's half width of 490.
constexpr float choiceWidth = 140;
constexpr float choiceGap = 14;

void caption(Scene& s, GameObject& box, float y, const char* name, const char* content) {
    text(s, name, box, {{0.5f, 0.5f}, {rowCaptionX, y}, {220, 50}}, content, 30, soft, Label::Align::left);
}

// A row of choices, each with a highlight frame behind it; choice i calls `operation` with i.
template <std::size_t N>
void choices(Scene& s, GameObject& box, float y, GameSettingsManager& settings, const char* operation,
             const std::array<const char*, N>& captions, std::array<Ref<GameObject>, N>& glows) {
    float x = -120;
    for (std::size_t i = 0; i < N; ++i) {
        // Operation plus index, such as "SetControls2", keeps names distinct between rows as well
        // as within one.
        const std::string id = std::string(operation) + std::to_string(i);
        // Ten units larger than the button each way, so a 5-unit rim shows; neighbouring rims stay
        // 4 units apart.
        GameObject& glow = widget(s, id + "Glow", box, {{0.5f, 0.5f}, {x, y}, {choiceWidth + 10, 70}});
        backing(glow, highlight);
        glow.setActive(false);
        glows[i] = &glow;
        // The index is the whole argument, so the order of the captions sets the meaning: in the
        // sound and music rows 0 is On and 1 is Off.
        button(s, id, box, {{0.5f, 0.5f}, {x, y}, {choiceWidth, 60}}, captions[i], neutral, settings, operation,
               static_cast<int>(i), 26);
        x += choiceWidth + choiceGap;
    }
}

} // namespace

GameObject& buildSettingsPanel(Scene& s, GameObject& parent, GameSettingsManager& settings, MainMenuScript& menu) {
    // Filled in by panel(); the rows are parented to the box, so they move with its slide.
    GameObject* box = nullptr;
    GameObject& root = panel(s, parent, "SettingsPanel", "Settings", {980, 600}, box);
    tweens& slide = box->addComponent<tweens>();
    slide.buttonTween = Tweenbuttons::bringToTop;
    slide.startpos_anim = 700;
    slide.complete_animtime = 0.45f;
    slide.easetype = Ease::outBack;

    // Rows sit 95 apart, from 150 down to -135, which leaves the bottom strip to Cancel and Done.
    caption(s, *box, 150, "GraphicsCaption", "Graphics");
    // The stepper reuses the choice columns: arrows at -120 and 188, the level between them at 34.
    settings.leftGfxButton = &button(s, "GfxLeft", *box, {{0.5f, 0.5f}, {-120, 150}, {70, 60}}, "<", neutral, settings,
                                     "SetGfxLeft", {}, 34);
    Label& level = text(s, "GfxText", *box, {{0.5f, 0.5f}, {34, 150}, {200, 60}}, "低", 38, gold);
    settings.gfxText = &level;
    // Low, Medium or High under the level's character.
    Label& levelEnglish = text(s, "GfxTextEnglish", level.gameObject(), {{0.5f, 0}, {0, -6}, {200, 24}}, "", 20, soft);
    EnglishLine& levelLine = levelEnglish.gameObject().addComponent<EnglishLine>();
    levelLine.chinese = &level;
    levelLine.english = &levelEnglish;
    settings.rightGfxButton = &button(s, "GfxRight", *box, {{0.5f, 0.5f}, {188, 150}, {70, 60}}, ">", neutral, settings,
                                      "SetGfxRight", {}, 34);

    caption(s, *box, 55, "ControlsCaption", "Controls");
    // The count must equal the size of the manager's glow array, which is bound by reference; a
    // shorter caption list would still compile and leave null captions.
    choices<4>(s, *box, 55, settings, "SetControls", {"Buttons", "Wheel", "Joystick", "Tilt"}, settings.controlsGlow);
    caption(s, *box, -40, "SoundCaption", "Sound");
    choices<2>(s, *box, -40, settings, "SetSound", {"On", "Off"}, settings.soundsGlow);
    caption(s, *box, -135, "MusicCaption", "Music");
    choices<2>(s, *box, -135, settings, "SetMusic", {"On", "Off"}, settings.musicglow);

    // Cancel also calls the settings manager, while Done only calls the menu, since each choice
    // already went to the manager when pressed.
    Button& cancel = button(s, "CancelButton", *box, {{0.5f, 0}, {-110, 55}, {200, 64}}, "Cancel", leave, settings,
                            "CancelSettings");
    cancel.bind(menu, "SettignsPanelFalse");
    cancel.bind(menu, "SettingPanelFalse");
    Button& done =
        button(s, "DoneButton", *box, {{0.5f, 0}, {110, 55}, {200, 64}}, "Done", go, menu, "SettignsPanelFalse");
    done.bind(menu, "SettingPanelFalse");
    done.focus = Button::Focus::first;
    // The panel's root, not its box: the caller keeps it as the menu's settingsPanel.
    return root;
}

} // namespace wp::content

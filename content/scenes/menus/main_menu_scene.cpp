// "Main Menu": title, coin label, Play, the store-page, free-coins, privacy and quit buttons, the
// settings, exit, privacy-policy and watch-video panels, and the loading overlay of Play.
//
// [SECTION] Screen
// [SECTION] Panels
// [SECTION] Scene
#include "content/scene_builders.h"

#include "adconfig/full_screen_promotion_on_return.h"
#include "content/scenes/ads/native_banner_block.h"
#include "content/scenes/menus/main_menu_settings.h"
#include "content/scenes/menus/menu_backdrop.h"
#include "content/scenes/widgets/button_clicks.h"
#include "content/scenes/widgets/loading_overlay.h"
#include "content/scenes/widgets/menu_widgets.h"
#include "hostbridge/desktop_ends.h"
#include "hostbridge/load_scene.h"
#include "menus/delete_all_data.h"
#include "menus/game_settings_manager.h"
#include "menus/main_menu_script.h"
#include "menus/screen_shape_layout.h"
#include "menus/tweens.h"
#include "platform/audio.h"
#include "platform/build_settings.h"

namespace wp::content {
namespace {

using namespace menu;

// [SECTION] Screen

// A strip of road along the bottom of the screen, with its centre line.
void road(Scene& s, GameObject& canvas) {
    GameObject& asphalt = s.create("Road", &canvas);
    RectTransform& t = asphalt.addComponent<RectTransform>();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 0};
    t.anchoredPosition = {0, 60};
    t.size = {0, 120};
    backing(asphalt, {0.16f, 0.17f, 0.2f, 1});
    for (int i = -8; i <= 8; ++i)
        backing(widget(s, "Dash", asphalt, {{0.5f, 0.5f}, {static_cast<float>(i) * 160, 0}, {90, 10}}),
                {0.95f, 0.8f, 0.25f, 1});
}

// On a portrait screen (1280 canvas units wide, much taller) the middle column grows: a bigger
// Play and the four small buttons two by two, all inside the reference screen's height.
void portrait(ScreenShapeLayout& layout, GameObject& o, Vec2 position, Vec2 size) {
    layout.add(*o.getComponent<RectTransform>(), position, size);
}

void buildScreen(Scene& s, GameObject& canvas, MainMenuScript& menu, ScreenShapeLayout& layout) {
    backing(stretched(s, "Background", canvas), backdropVeil); // the 3D backdrop shows through
    road(s, canvas);

    Label& title = text(s, "GameTitle", canvas, {{0.5f, 0.5f}, {0, 215}, {1000, 110}}, "WRECKPARK", 96, gold);
    portrait(layout, title.gameObject(), {0, 295}, {1000, 110});
    Label& tagline =
        text(s, "Tagline", canvas, {{0.5f, 0.5f}, {0, 140}, {900, 36}}, "Ram them. Wreck them. Park it.", 28, soft);
    portrait(layout, tagline.gameObject(), {0, 222}, {900, 36});

    GameObject& coins = widget(s, "CoinPlate", canvas, {{0, 1}, {150, -50}, {260, 64}});
    backing(coins, plate);
    menu.totalearning =
        &text(s, "TotalEarning", coins, {{0.5f, 0.5f}, {0, 0}, {240, 60}}, MainMenuScript::coinText(0), 34, gold);
    button(s, "SettingsButton", canvas, {{1, 1}, {-110, -50}, {180, 64}}, "Settings", neutral, menu,
           "SettignsPanelTrue");

    menu.playbutton =
        &button(s, "PlayButton", canvas, {{0.5f, 0.5f}, {0, 40}, {360, 100}}, "Play", go, menu, "Play", {}, 48)
             .gameObject();
    menu.playbutton->getComponent<Button>()->focus = Button::Focus::first;
    portrait(layout, *menu.playbutton, {0, 100}, {860, 150});
    DesktopEnds& ends = canvas.addComponent<DesktopEnds>();
    const struct {
        const char* name;
        const char* caption;
        const char* operation;
        Value argument;
        const char* unavailable; // what DesktopEnds says where this computer cannot do it
    } row[] = {
        {"FreeCoinsButton", "Free coins", "shop", {}, "NoVideos"},
        {"MoreAppsButton", "More games", "MoreApps", std::string(), "NoStore"},
        {"RateUsButton", "Rate us", "RateUs", {}, "NoRating"},
        {"PrivacyButton", "Privacy", "PrivacyPolicyShowPanel", {}, nullptr},
    };
    float x = -360;
    int i = 0;
    for (const auto& b : row) {
        Button& made = button(s, b.name, canvas, {{0.5f, 0.5f}, {x, -70}, {220, 64}}, b.caption, neutral, menu,
                              b.operation, b.argument, 28);
        if (b.unavailable)
            made.bind(ends, b.unavailable);
        portrait(layout, made.gameObject(), {i % 2 == 0 ? -220.0f : 220.0f, i < 2 ? -60.0f : -180.0f}, {420, 105});
        x += 240;
        ++i;
    }
    menu.quitbutton =
        &button(s, "QuitButton", canvas, {{0.5f, 0.5f}, {0, -160}, {220, 60}}, "Quit", leave, menu, "ExitFun", {}, 28)
             .gameObject();
    portrait(layout, *menu.quitbutton, {0, -295}, {420, 90});
}

// [SECTION] Panels

struct PanelButton {
    const char* name;
    const char* caption;
    Color color;
    const char* operation;
    Value argument = {};
};

// Two buttons along the bottom of a panel's box; returns the left one.
Button& twoButtons(Scene& s, GameObject& box, MainMenuScript& menu, const PanelButton& left, const PanelButton& right) {
    Button& first = button(s, left.name, box, {{0.5f, 0}, {-130, 60}, {240, 64}}, left.caption, left.color, menu,
                           left.operation, left.argument);
    button(s, right.name, box, {{0.5f, 0}, {130, 60}, {240, 64}}, right.caption, right.color, menu, right.operation,
           right.argument);
    return first;
}

// The button of a panel's box where the focus starts.
void mainAction(GameObject& box, const char* name) {
    box.findChild(name)->getComponent<Button>()->focus = Button::Focus::first;
}

// The panel's box drops in from above whenever the panel opens (on real time).
void dropIn(GameObject& box) {
    tweens& slide = box.addComponent<tweens>();
    slide.buttonTween = Tweenbuttons::bringToTop;
    slide.startpos_anim = 700;
    slide.complete_animtime = 0.45f;
    slide.easetype = Ease::outBack;
}

void buildPanels(Scene& s, GameObject& canvas, MainMenuScript& menu) {
    GameObject* box = nullptr;
    // The middle of the exit box is free for an ad.
    menu.exitPanel = &panel(s, canvas, "ExitPanel", "Leave the game?", {720, 460}, box);
    text(s, "Saved", *box, {{0.5f, 1}, {0, -105}, {660, 36}}, "Your coins and levels are kept.", 26, soft);
    buildNativeBannerBlock(s, *box, {{0.5f, 0.5f}, {0, -15}, {660, 130}});
    dropIn(*box);
    twoButtons(s, *box, menu, {"YesButton", "Yes", leave, "YesExit"}, {"NoButton", "No", go, "NoQuit"});
    mainAction(*box, "NoButton");

    menu.privacyPolicyPanel = &panel(s, canvas, "PrivacyPolicyPanel", "Privacy policy", {780, 440}, box);
    text(s, "Stored", *box, {{0.5f, 0.5f}, {0, 55}, {720, 36}}, "Your progress is kept on this device.", 26, soft);
    text(s, "Policy", *box, {{0.5f, 0.5f}, {0, 10}, {720, 36}}, "The policy tells how ads and analytics use data.", 26,
         soft);
    dropIn(*box);
    twoButtons(s, *box, menu,
               {"ReadPolicyButton", "Read the policy", neutral, "PrivacyPolicy", std::string(build::privacyPolicyUrl)},
               {"PolicyOkButton", "OK", go, "PrivacyPolicyHidePanel"});
    mainAction(*box, "PolicyOkButton");

    menu.WatchVideo = &panel(s, canvas, "WatchVideoPanel", "Free coins", {720, 400}, box, gold);
    text(s, "Where", *box, {{0.5f, 0.5f}, {0, 40}, {660, 36}}, "Watch a short video in the garage", 28, soft);
    text(s, "Reward", *box, {{0.5f, 0.5f}, {0, 0}, {660, 36}}, "and earn 100 coins.", 28, soft);
    dropIn(*box);
    twoButtons(s, *box, menu, {"ToGarageButton", "To the garage", go, "Nowatchvideo"},
               {"CloseVideoButton", "Close", leave, "Nowatchvideo"})
        .bind(menu, "Play");
    mainAction(*box, "ToGarageButton");

    menu.loading = &buildLoadingOverlay(s, canvas, MainMenuScript::playDelay);
}

} // namespace

// [SECTION] Scene

void buildMainMenuScene(Scene& s) {
    GameObject& root = s.create("MainMenu");
    MainMenuScript& menu = root.addComponent<MainMenuScript>();
    root.addComponent<DeleteAllData>().isDeleteData = false;
    root.addComponent<LoadScene>().sceneName = "Main Menu";
    root.addComponent<FullScreenPromotionOnReturn>(); // back from a level: the promotion screen on top

    // Always active: the stored settings apply whenever the menu starts. Its two sources live
    // here, outside the panel, so switching them is what the player hears.
    GameObject& settingsObject = s.create("GameSettings");
    GameSettingsManager& settings = settingsObject.addComponent<GameSettingsManager>();
    GameObject& sound = s.create("Clicks", &settingsObject);
    GameObject& music = s.create("MenuMusic", &settingsObject);
    AudioSource& tune = music.addComponent<AudioSource>();
    tune.clip = AudioClip{"menu music"};
    tune.loop = true;
    tune.playOnAwake = true;
    tune.channel = AudioChannel::music;
    settings.musicAudioSource = &tune;

    buildMenuBackdrop(s, 0);
    GameObject& canvas = menu::canvas(s);
    buildScreen(s, canvas, menu, root.addComponent<ScreenShapeLayout>());
    menu.settingsPanel = &buildSettingsPanel(s, canvas, settings, menu);
    buildPanels(s, canvas, menu);
    // Every button clicks through the sound source; More games and Read the policy play it again.
    AudioSource& click = addButtonClicks(s, sound, canvas);
    settings.soundAudioSource = &click;
    menu.MusicButton = &click;
}

} // namespace wp::content

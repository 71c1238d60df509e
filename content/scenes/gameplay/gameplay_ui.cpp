// The level scene's widgets.
//
// [SECTION] Widget helpers
// [SECTION] In-play display
// [SECTION] Panels
// [SECTION] Banners
#include "content/scenes/gameplay/gameplay_ui.h"

#include "content/scenes/widgets/menu_widgets.h"
#include "gameplay/failure_reason.h"
#include "gameplay/objective_line.h"
#include "menus/english_line.h"

#include "platform/vehicle.h"

#include <initializer_list>
#include <tuple>

namespace wp::content {
namespace {

// [SECTION] Widget helpers

using namespace palette;
// Added to the box's offset only; the dimmed screen behind it still covers the whole canvas.
constexpr float panelRaise = 30; // the panels' boxes sit this far above the middle

using menu::backing;
using menu::button;
using menu::Rect;
using menu::stretched;
using menu::text;
using menu::widget;

// [SECTION] In-play display

void buildDisplay(Scene& s, GameObject& canvas, GameplayUi& ui, const std::string& levelTitle) {
    // Parent of all the in-play plates, so one setActive shows or hides them together. The pause
    // button, the key hints and the banners hang from the canvas instead and have to be switched
    // or moved on their own.
    GameObject& display = stretched(s, "GameplayDisplay", canvas);
    ui.display = &display;

    GameObject& timer = widget(s, "TimerPlate", display, {{0.5f, 1}, {0, -56}, {320, 88}});
    backing(timer, plate);
    // Only a starting text: the scene hands this label to the TimeController as timeTM.
    ui.countdown = &text(s, "Countdown", timer, {{0.5f, 1}, {0, -30}, {300, 56}}, "05:00", 44);
    ui.levelLabel = &text(s, "LevelLabel", timer, {{0.5f, 0}, {0, 16}, {300, 26}}, levelTitle, 20, {0.85f, 0.9f, 1, 1});

    GameObject& enemies = widget(s, "EnemyPlate", display, {{0, 1}, {150, -44}, {260, 64}});
    backing(enemies, plate);
    text(s, "EnemyCaption", enemies, {{0, 0.5f}, {60, 0}, {110, 60}}, "Enemies", 22, {1, 0.7f, 0.6f, 1});
    ui.enemyCounter = &text(s, "EnemyCounter", enemies, {{1, 0.5f}, {-70, 0}, {130, 60}}, "0 / 0", 34);

    GameObject& health = widget(s, "HealthPlate", display, {{0, 1}, {150, -112}, {260, 48}});
    backing(health, plate);
    text(s, "HealthCaption", health, {{0, 0.5f}, {45, 0}, {80, 40}}, "Health", 20);
    GameObject& frame = widget(s, "HealthFrame", health, {{1, 0.5f}, {-85, 0}, {160, 24}});
    backing(frame, {0.15f, 0.15f, 0.15f, 1});
    // Stretched over the frame, so the frame's 160 x 24 sets the bar's size. All player vehicles
    // are built with this one bar, and the manager holds it too.
    FilledImage& bar = stretched(s, "HealthFill", frame).addComponent<FilledImage>();
    bar.color = healthy;
    ui.health = &bar;

    // What the objective in play asks, under the countdown.
    GameObject& objective = widget(s, "ObjectivePlate", display, {{0.5f, 1}, {0, -126}, {620, 40}});
    backing(objective, plate);
    // Starts empty; the ObjectiveLine that holds it sits on the display, not on this plate.
    Label& line = text(s, "ObjectiveLine", objective, {{0.5f, 0.5f}, {0, 0}, {600, 36}}, "", 24, gold);
    display.addComponent<ObjectiveLine>().line = &line;
    ui.objectiveLine = &line;

    // Shared by every bay: shown while the vehicle stands in one.
    GameObject& parking = widget(s, "ParkingBar", display, {{0.5f, 1}, {0, -184}, {420, 56}});
    backing(parking, plate);
    text(s, "ParkingCaption", parking, {{0.5f, 1}, {0, -14}, {400, 24}}, "Parking - stay inside the bay", 20);
    GameObject& track = widget(s, "ParkingTrack", parking, {{0.5f, 0}, {0, 14}, {380, 16}});
    backing(track, {0.15f, 0.15f, 0.15f, 1});
    FilledImage& fill = stretched(s, "ParkingFill", track).addComponent<FilledImage>();
    fill.color = {0.3f, 0.9f, 1, 1};
    // The fill is switched off separately from its frame, so activating the frame alone shows the
    // plate with an empty track. Whoever shows the bar has to activate both objects.
    fill.setFillAmount(0);
    fill.gameObject().setActive(false);
    parking.setActive(false);
    ui.parkingFrame = &parking;
    ui.parkingFill = &fill;
    // Hidden from the start, like the controls and the pause button, because the mission panel
    // comes before the driving.
    display.setActive(false);
}

void buildControls(Scene& s, GameObject& canvas, GameplayUi& ui, GameManager& manager) {
    // Between the on-screen controls the window draws in the bottom corners.
    GameObject& controls = widget(s, "DrivingControls", canvas, {{0.5f, 0}, {0, 36}, {540, 56}});
    backing(controls, plate);
    text(s, "Keys", controls, {{0.5f, 0.5f}, {0, 0}, {520, 52}},
         "Up / W: drive    Down / S: brake, reverse\nLeft, Right / A, D: steer    Space: handbrake", 18);
    controls.addComponent<OnScreenControls>();
    controls.setActive(false);
    // Held by both the GameManager and the TimeController, so either of them can switch these
    // hints.
    ui.controls = &controls;

    // The operation is passed as a string, so the compiler does not notice a renamed handler; the
    // same goes for the rows of panel buttons.
    Button& pause = button(s, "PauseButton", canvas, {{1, 1}, {-60, -44}, {76, 64}}, "II", neutral, manager, "OnPause");
    pause.gameObject().addComponent<BackKeyClick>(); // Back (Escape, pad B) pauses
    pause.gameObject().setActive(false);
    ui.pauseButton = &pause.gameObject();
}

// [SECTION] Panels

// A dimmed screen with a box in the middle and a title; hidden.
GameObject& panel(Scene& s, GameObject& canvas, std::string name, const std::string& title, Color titleColor,
                  GameObject*& box) {
    // The names "Box" and "Title" made below are looked up elsewhere: the ghost switch is placed
    // through "Box", and the failed panel finds its heading through "Title". Renaming "Box" would
    // silently drop the ghost switch from the pause panel.
    GameObject& screen = stretched(s, std::move(name), canvas);
    backing(screen, dim);
    // Raised a little, so that an ad block below keeps well clear of the buttons.
    box = &widget(s, "Box", screen, {{0.5f, 0.5f}, {0, panelRaise}, {640, 440}});
    backing(*box, overlayPanel);
    text(s, "Title", *box, {{0.5f, 1}, {0, -50}, {600, 60}}, title, 46, titleColor);
    screen.setActive(false);
    return screen;
}

// Buttons in a row along the bottom of a panel's box.
void buttonRow(Scene& s, GameObject& box, GameManager& manager,
               std::initializer_list<std::tuple<const char*, const char*, Color, const char*>> buttons) {
    const float width = 180;
    const float gap = 20;
    // Three buttons take 3 * 180 + 2 * 20 = 580 of the box's 640; a fourth would need 780 and
    // stick out.
    const float total = static_cast<float>(buttons.size()) * width + static_cast<float>(buttons.size() - 1) * gap;
    // Positions are button centres, so the first lies half a width in from the row's left end: for
    // three buttons -290 + 90 = -200, then 0 and 200. A single button lands at 0.
    float x = -total / 2 + width / 2;
    Button::Focus focus = Button::Focus::first; // the row's first button is its panel's main action
    for (const auto& [name, caption, color, operation] : buttons) {
        // The order of the list matters: the first entry gets the starting focus, the others the
        // normal one.
        button(s, name, box, {{0.5f, 0}, {x, 60}, {width, 64}}, caption, color, manager, operation).focus = focus;
        focus = Button::Focus::normal;
        x += width + gap;
    }
}

void buildPanels(Scene& s, GameObject& canvas, GameplayUi& ui, GameManager& manager, const std::string& levelTitle,
                 const std::string& briefing) {
    // Each panel() call points this at the new panel's box, so everything belonging to one panel
    // must be added before the next call.
    GameObject* box = nullptr;
    ui.missionPanel = &panel(s, canvas, "MissionPanel", levelTitle, gold, box);
    // Empty here; the objectives handler receives this label as its missiontext.
    Label& mission = text(s, "MissionText", *box, {{0.5f, 1}, {0, -110}, {600, 50}}, "", 34);
    ui.missionText = &mission;
    // The English of the mission line, just under it.
    Label& missionEnglish =
        text(s, "MissionTextEnglish", mission.gameObject(), {{0.5f, 0}, {0, -14}, {600, 28}}, "", 22, soft);
    // The English label is a child of the mission line and moves with it. Its centre is 14 below
    // the line's bottom edge and it is 28 high, so the two touch without overlapping.
    EnglishLine& missionLine = missionEnglish.gameObject().addComponent<EnglishLine>();
    missionLine.chinese = &mission;
    missionLine.english = &missionEnglish;
    // Spans +40 to -80 around the box's middle, which leaves room below the English line (ends at
    // +57) and above the buttons (start at -128). A longer briefing or larger font has to fit that
    // gap.
    ui.briefing = &text(s, "Briefing", *box, {{0.5f, 0.5f}, {0, -20}, {600, 120}}, briefing, 24, soft);
    buttonRow(s, *box, manager, {{"StartButton", "Start", go, "OnMissionStart"}});

    ui.pausePanel = &panel(s, canvas, "PausePanel", "Paused", white, box);
    buttonRow(s, *box, manager,
              {{"ResumeButton", "Resume", go, "OnResume"},
               {"RestartButton", "Restart", neutral, "OnRestart"},
               {"MainMenuButton", "Main menu", leave, "OnMainMenu"}});
    // buttonRow returns nothing, so the button is fetched by name; the result is used at once, so
    // the string must match the row above.
    box->findChild("ResumeButton")->addComponent<BackKeyClick>(); // and Back again resumes

    ui.successPanel = &panel(s, canvas, "SuccessPanel", "Mission complete!", gold, box);
    // Fixed text, not read from the reward itself: a change to what a win pays has to be repeated
    // here.
    text(s, "Reward", *box, {{0.5f, 0.5f}, {0, 20}, {600, 60}}, "+100 coins", 36, gold);
    ui.newBest = &text(s, "NewBest", *box, {{0.5f, 0.5f}, {0, -30}, {600, 40}}, "New best", 30).gameObject();
    // Hidden until a win earns it. The reward above ends at -10, where this line begins, so
    // showing it moves nothing.
    ui.newBest->setActive(false);
    buttonRow(s, *box, manager,
              {{"NextButton", "Next", go, "OnNext"},
               {"RestartButton", "Restart", neutral, "OnRestart"},
               {"MainMenuButton", "Main menu", leave, "OnMainMenu"}});

    // The title and hint given here are starting texts: FailureReason gets both labels, so that
    // the panel can name another cause than a wreck. The time-up panel has one cause and needs no
    // such component.
    ui.failedPanel = &panel(s, canvas, "FailedPanel", "Vehicle wrecked", {1, 0.45f, 0.4f, 1}, box);
    FailureReason& reason = ui.failedPanel->addComponent<FailureReason>();
    reason.title = box->findChild("Title")->getComponent<Label>();
    reason.hint = &text(s, "Hint", *box, {{0.5f, 0.5f}, {0, 20}, {600, 60}}, "Ram them before they ram you.", 26);
    buttonRow(s, *box, manager,
              {{"RestartButton", "Restart", go, "OnRestart"}, {"MainMenuButton", "Main menu", leave, "OnMainMenu"}});

    ui.timeUpPanel = &panel(s, canvas, "TimeUpPanel", "Time up!", {1, 0.7f, 0.3f, 1}, box);
    text(s, "Hint", *box, {{0.5f, 0.5f}, {0, 20}, {600, 60}}, "The countdown ran out.", 26);
    buttonRow(s, *box, manager,
              {{"RestartButton", "Restart", go, "OnRestart"}, {"MainMenuButton", "Main menu", leave, "OnMainMenu"}});
}

// [SECTION] Banners

// Waits off screen to the left (local x -1000) until the manager slides it in.
GameObject& banner(Scene& s, GameObject& canvas, std::string name, std::string caption, Color color, float y) {
    GameObject& o = widget(s, std::move(name), canvas, {{0.5f, 0.5f}, {0, y}, {620, 84}});
    backing(o, color);
    Label& l = o.addComponent<Label>();
    l.text = std::move(caption);
    l.fontSize = 40;
    // Hidden by position, not by setActive: the banner stays active the whole time. Only x is
    // replaced, so the height from the anchor is kept. At 620 wide its right edge waits at -690,
    // which must remain beyond the canvas's left edge.
    o.setLocalPosition({-1000, o.localPosition().y, o.localPosition().z});
    return o;
}

} // namespace

// The manager must exist before this call, since the buttons are bound to it here; it gets the
// widgets only afterwards, from the returned struct. The pointers in that struct own nothing: the
// objects were created in the scene.
GameplayUi buildGameplayUi(Scene& s, GameManager& manager, const std::string& levelTitle, const std::string& briefing) {
    GameplayUi ui;
    GameObject& canvas = s.create("GameCanvas");
    canvas.addComponent<Canvas>();
    ui.canvas = &canvas;

    // The fade of the intro sequence: its animation would show it; without one it stays hidden.
    GameObject& fade = stretched(s, "ImageFade", canvas);
    backing(fade, {0, 0, 0, 1});
    fade.addComponent<Animator>();
    fade.setActive(false);
    ui.fade = &fade;

    buildDisplay(s, canvas, ui, levelTitle);
    buildControls(s, canvas, ui, manager);
    // The three banners share the height 170, so two slid in together would cover each other.
    ui.misionjob = &banner(s, canvas, "EnemyDownBanner", "Enemy wrecked!", {0.75f, 0.45f, 0.1f, 0.92f}, 170);
    ui.missionFailed = &banner(s, canvas, "VehicleLostBanner", "Vehicle lost!", {0.7f, 0.12f, 0.12f, 0.92f}, 170);
    ui.missionAccomp =
        &banner(s, canvas, "MissionDoneBanner", "Mission accomplished!", {0.15f, 0.55f, 0.25f, 0.92f}, 170);
    buildPanels(s, canvas, ui, manager, levelTitle, briefing);
    return ui;
}

} // namespace wp::content

// "Vehicle Selection", the garage: the chosen vehicle itself on a slowly turning stand (the level
// scene's vehicle models, from the same vehicle data), its four bars, the coin label, the arrows,
// Buy and Next, and the insufficient-cash, watch-video and loading panels, every button bound to
// the CarSelection by name.
//
// [SECTION] The showroom
// [SECTION] Top bar, arrows and bottom row
// [SECTION] Panels
// [SECTION] The scene
#include "content/levels/game_data.h"
#include "content/scene_builders.h"
#include "content/scenes/gameplay/gameplay_shapes.h"
#include "content/scenes/gameplay/gameplay_vehicles.h"
#include "content/scenes/garage/showroom_price_tag.h"
#include "content/scenes/garage/showroom_turntable.h"
#include "content/scenes/widgets/fit_width_camera.h"
#include "content/scenes/widgets/loading_overlay.h"
#include "content/scenes/widgets/menu_widgets.h"
#include "hostbridge/desktop_ends.h"
#include "hostbridge/load_scene.h"
#include "menus/car_selection.h"
#include "menus/screen_shape_layout.h"
#include "menus/tweens.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <cmath>
#include <optional>
#include <string>

namespace wp::content {
namespace {

using namespace menu;

// [SECTION] The showroom

constexpr float standTop = 0.3f; // metres above the floor
constexpr float standRadius = 2.8f;
constexpr Vec3 cameraAt{5.6f, 3.3f, 7.2f};
constexpr Vec3 lookAt{0, 0.35f, 0};
constexpr Color floorColor{0.17f, 0.18f, 0.21f, 1};
constexpr Color standColor{0.32f, 0.34f, 0.38f, 1};
constexpr Color rimColor{1, 0.78f, 0.25f, 1};

// A camera at `from` looking at `to`.
GameObject& camera(Scene& s, Vec3 from, Vec3 to) {
    GameObject& o = s.create("Main Camera");
    o.tag = "MainCamera";
    const Vec3 d = to - from;
    const float yaw = std::atan2(d.x, d.z) * radToDeg;
    const float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * radToDeg;
    o.setLocalPosition(from);
    o.setLocalRotation(Quat::euler({pitch, yaw, 0}));
    Camera& c = o.addComponent<Camera>();
    c.fieldOfView = 45;
    c.background = {0.1f, 0.12f, 0.16f, 1};
    FitWidthCamera& fit = o.addComponent<FitWidthCamera>(); // a portrait phone still sees the whole stand
    fit.fieldOfView = c.fieldOfView;
    fit.widthKept = 0.6f;
    return o;
}

// The floor and the turning stand; the vehicles stand on its top at standTop.
Turntable& buildStand(Scene& s) {
    solidBox(s, "Floor", nullptr, {0, -0.5f, 0}, {80, 1, 80}, floorColor);
    GameObject& stand = s.create("Stand");
    stand.addComponent<RigidBody>().isKinematic = true;
    BoxCollider& top = stand.addComponent<BoxCollider>();
    top.size = {2 * standRadius * 0.8f, standTop, 2 * standRadius * 0.8f};
    top.center = {0, standTop / 2, 0};
    Turntable& turntable = stand.addComponent<Turntable>();
    // Cylinders lie along their local x axis: turned upright about z.
    const Quat upright = Quat::euler({0, 0, 90});
    GameObject& rim = shape(s, "Rim", &stand, MeshRenderer::Shape::cylinder, {0, standTop / 2 - 0.02f, 0},
                            {standTop - 0.04f, 2 * standRadius + 0.25f, 0}, rimColor);
    rim.setLocalRotation(upright);
    GameObject& disc = shape(s, "Disc", &stand, MeshRenderer::Shape::cylinder, {0, standTop / 2, 0},
                             {standTop, 2 * standRadius, 0}, standColor);
    disc.setLocalRotation(upright);
    // Stripes on the top, so that the stand is seen to turn.
    for (int i = 0; i < 4; ++i)
        box(s, "Stripe", &stand, {0, standTop + 0.005f, 0}, {0.12f, 0.01f, 2 * standRadius - 0.3f},
            shade(standColor, 1.35f), 45.0f * static_cast<float>(i));
    return turntable;
}

// [SECTION] Top bar, arrows and bottom row

// Slides the widget into its place, on real time, each time it shows.
void slideIn(GameObject& o, Tweenbuttons from, float distance, float seconds, Ease ease) {
    tweens& slide = o.addComponent<tweens>();
    slide.buttonTween = from;
    slide.startpos_anim = distance;
    slide.complete_animtime = seconds;
    slide.easetype = ease;
}

// A portrait screen is 1280 canvas units wide (the canvas fits its width) and much taller: the
// bottom row stacks up the middle instead of spreading along the bottom edge.
constexpr float portraitMiddle = 640;

void portraitPlace(ScreenShapeLayout& layout, GameObject& o, Vec2 position, std::optional<Vec2> size = {}) {
    RectTransform& rect = *o.getComponent<RectTransform>();
    layout.add(rect, position, size.value_or(rect.size));
}

struct Bar {
    const char* caption;
    Color color;
};
constexpr Bar bars[4] = {{"Acceleration", {0.95f, 0.45f, 0.2f, 1}},
                         {"Handling", {0.3f, 0.75f, 1, 1}},
                         {"Grip", {0.4f, 0.85f, 0.35f, 1}},
                         {"Brake", {0.9f, 0.3f, 0.35f, 1}}};

void buildTopBar(Scene& s, GameObject& canvas, CarSelection& car) {
    button(s, "BackButton", canvas, {{0, 1}, {100, -52}, {160, 68}}, "Back", leave, car, "BackFun");
    text(s, "Title", canvas, {{0.5f, 1}, {0, -52}, {520, 64}}, "Garage", 48, gold);

    GameObject& coins = widget(s, "CoinPlate", canvas, {{1, 1}, {-222, -52}, {250, 68}});
    backing(coins, plate);
    text(s, "CoinCaption", coins, {{0, 0.5f}, {52, 0}, {90, 60}}, "Coins", 22, soft);
    car.totalEarningTxt =
        &text(s, "CoinLabel", coins, {{1, 0.5f}, {-78, 0}, {140, 60}}, "0", 36, gold, Label::Align::right);
    button(s, "FreeCoinsButton", canvas, {{1, 1}, {-52, -52}, {76, 68}}, "+", neutral, car, "shop", {}, 44)
        .bind(*canvas.getComponent<DesktopEnds>(), "NoVideos");
}

void buildArrows(Scene& s, GameObject& canvas, CarSelection& car) {
    car.leftButton =
        &button(s, "LeftArrow", canvas, {{0, 0.5f}, {72, 40}, {100, 130}}, "<", neutral, car, "LeftFun", {}, 64)
             .gameObject();
    car.rightButton =
        &button(s, "RightArrow", canvas, {{1, 0.5f}, {-72, 40}, {100, 130}}, ">", neutral, car, "RightFun", {}, 64)
             .gameObject();
    car.leftButton->setActive(false); // the first vehicle shows first
}

// The four bars (bottom left) with their drivers, whose world x each bar shows.
void buildSpecs(Scene& s, GameObject& canvas, CarSelection& car, ScreenShapeLayout& layout) {
    GameObject& specs = widget(s, "SpecPlate", canvas, {{0, 0}, {230, 112}, {420, 184}});
    portraitPlace(layout, specs, {portraitMiddle, 300});
    backing(specs, plate);
    GameObject& drivers = s.create("SpecDrivers"); // untransformed: world x is local x
    for (std::size_t k = 0; k < 4; ++k) {
        const float y = 70 - 42 * static_cast<float>(k);
        GameObject& row = widget(s, bars[k].caption, specs, {{0.5f, 0.5f}, {0, y}, {400, 36}});
        text(s, "Caption", row, {{0, 0.5f}, {82, 0}, {150, 34}}, bars[k].caption, 22, white, Label::Align::left);
        GameObject& track = widget(s, "Track", row, {{1, 0.5f}, {-118, 0}, {224, 18}});
        backing(track, {0.12f, 0.12f, 0.14f, 1});
        FilledImage& fill = stretched(s, "Fill", track).addComponent<FilledImage>();
        fill.color = bars[k].color;
        fill.setFillAmount(0);
        car.specsliders[k] = &fill;
        car.tweenobjs[k] = &s.create(std::string(bars[k].caption) + "Driver", &drivers);
    }
}

// One price tag per vehicle (bottom middle), hidden until its vehicle shows: its name, and its
// price until it is owned.
GameObject& priceTag(Scene& s, GameObject& canvas, const VehicleDef& def, int number, ScreenShapeLayout& layout) {
    GameObject& tag = widget(s, "Price " + def.name, canvas, {{0.5f, 0}, {0, 96}, {380, 116}});
    portraitPlace(layout, tag, {0, 500});
    backing(tag, plate);
    text(s, "Name", tag, {{0.5f, 1}, {0, -36}, {360, 56}}, def.name, 40);
    ShowroomPriceTag& price = tag.addComponent<ShowroomPriceTag>();
    price.label = &text(s, "Price", tag, {{0.5f, 0}, {0, 30}, {360, 40}}, "", 28, gold);
    price.ownershipKey = "Vehicle" + std::to_string(number);
    price.price = def.price;
    slideIn(tag, Tweenbuttons::bringToDown, 260, 0.35f, Ease::outCubic);
    tag.setActive(false);
    return tag;
}

// Top speed and weight, one panel per vehicle; nothing shows them once the player browses.
GameObject& specPanel(Scene& s, GameObject& canvas, const VehicleDef& def) {
    GameObject& panel = widget(s, "Specs " + def.name, canvas, {{0, 0}, {230, 230}, {420, 40}});
    text(s, "Facts", panel, {{0.5f, 0.5f}, {0, 0}, {400, 36}},
         std::to_string(static_cast<int>(def.handling.topSpeed)) + " km/h   " +
             std::to_string(static_cast<int>(def.build.mass)) + " kg",
         22, soft);
    panel.setActive(false);
    return panel;
}

void buildBuyAndNext(Scene& s, GameObject& canvas, CarSelection& car, ScreenShapeLayout& layout) {
    const Rect place{{1, 0}, {-152, 84}, {248, 92}};
    car.buyBtn =
        &button(s, "BuyButton", canvas, place, "Buy", {0.85f, 0.6f, 0.12f, 1}, car, "BuyFun", {}, 38).gameObject();
    car.playbtn = &button(s, "NextButton", canvas, place, "Next", go, car, "NextBtnFun", {}, 38).gameObject();
    for (GameObject* b : {car.buyBtn.get(), car.playbtn.get()})
        b->getComponent<Button>()->focus = Button::Focus::first; // one or the other shows
    for (GameObject* b : {car.buyBtn.get(), car.playbtn.get()})
        portraitPlace(layout, *b, {-portraitMiddle, 100}, Vec2{420, 100});
    car.buyBtn->setActive(false);
}

// [SECTION] Panels

// Slides in from the left (local x -1000, beyond the screen's left edge at every width) to sit
// by the left edge when a purchase fails.
void buildInsufficientCash(Scene& s, GameObject& canvas, CarSelection& car, ScreenShapeLayout& layout) {
    GameObject& panel = widget(s, "InsufficientCash", canvas, {{0, 0.5f}, {300, 60}, {520, 236}});
    portraitPlace(layout, panel, {portraitMiddle, 420});
    backing(panel, {panelColor.r, panelColor.g, panelColor.b, 1});
    text(s, "Title", panel, {{0.5f, 1}, {0, -40}, {480, 50}}, "Not enough coins", 38, {1, 0.5f, 0.4f, 1});
    text(s, "Hint", panel, {{0.5f, 0.5f}, {0, 6}, {480, 40}}, "Win levels, or watch a video for 100 coins.", 22, soft);
    button(s, "WatchButton", panel, {{0.5f, 0}, {0, 46}, {300, 64}}, "Watch video +100", neutral, car, "RewardedVideo",
           {}, 26)
        .bind(*canvas.getComponent<DesktopEnds>(), "NoVideos");
    panel.setLocalPosition({-1000, panel.localPosition().y, panel.localPosition().z});
    car.insuficientCash = &panel;
}

void buildWatchVideo(Scene& s, GameObject& canvas, CarSelection& car) {
    GameObject* box = nullptr;
    GameObject& screen = panel(s, canvas, "WatchVideoPanel", "Free coins", {620, 360}, box, gold);
    slideIn(*box, Tweenbuttons::bringToTop, 700, 0.5f, Ease::outBack);
    text(s, "Offer", *box, {{0.5f, 0.5f}, {0, 20}, {580, 80}}, "Watch a short video and earn 100 coins.", 28);
    Button& watch = button(s, "WatchButton", *box, {{0.5f, 0}, {-110, 64}, {200, 68}}, "Watch", go, car, "showAd");
    watch.focus = Button::Focus::first;
    watch.bind(car, "RewardedVideo");
    watch.bind(car, "Nowatchvideo");
    watch.bind(*canvas.getComponent<DesktopEnds>(), "NoVideos");
    button(s, "CloseButton", *box, {{0.5f, 0}, {110, 64}, {200, 68}}, "Close", leave, car, "Nowatchvideo");
    car.WatchVideo = &screen;
}

} // namespace

// [SECTION] The scene

void buildVehicleSelectionScene(Scene& s) {
    const GameData& data = gameData(s.engine().app().assetsPath);
    GameObject& root = s.create("CarSelection");
    CarSelection& car = root.addComponent<CarSelection>();
    ScreenShapeLayout& layout = root.addComponent<ScreenShapeLayout>();
    root.addComponent<LoadScene>().sceneName = "Vehicle Selection";

    camera(s, cameraAt, lookAt);
    Turntable& stand = buildStand(s);
    GameObject& ui = canvas(s);
    ui.addComponent<DesktopEnds>(); // the video buttons say where this computer has none
    buildTopBar(s, ui, car);
    buildSpecs(s, ui, car, layout);
    buildArrows(s, ui, car);
    buildBuyAndNext(s, ui, car, layout);
    if (data.vehicles.empty())
        log::error("Vehicle Selection: the vehicle data did not load (see the errors above); the garage is empty");
    for (std::size_t i = 0; i < data.vehicles.size(); ++i) {
        const VehicleDef& def = data.vehicles[i];
        GameObject& vehicle = buildShowroomVehicle(s, def, static_cast<int>(i) + 1);
        vehicle.setLocalPosition({0, standTop + standHeight, 0});
        vehicle.setLocalRotation(Quat::euler({0, 35, 0})); // the front turned toward the camera
        vehicle.setActive(false);
        car.vehicleList.emplace_back(&vehicle);
        stand.riders.emplace_back(&vehicle);
        car.carspec.push_back(
            {def.handling.acceleration, def.handling.handling, def.handling.grip, def.handling.brake});
        car.Car_Prices.emplace_back(&priceTag(s, ui, def, static_cast<int>(i) + 1, layout));
        car.Car_Specs.emplace_back(&specPanel(s, ui, def));
        int* price[] = {nullptr, &car.Vehicle2Price, &car.Vehicle3Price, &car.Vehicle4Price};
        if (i >= 1 && i <= 3)
            *price[i] = def.price;
    }
    buildInsufficientCash(s, ui, car, layout);
    buildWatchVideo(s, ui, car);
    car.loading = &buildLoadingOverlay(s, ui, 1); // the garage leaves at once: a frame of it at most
}

} // namespace wp::content

// Menu backdrops from the level data: scenery without colliders, the chosen vehicle's looks
// driven round by CirclingCar, and picture cameras for the mode cards.
#include "content/scenes/menus/menu_backdrop.h"

#include "content/levels/game_data.h"
#include "content/scenes/gameplay/gameplay_vehicles.h"
#include "content/scenes/gameplay/gameplay_world.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace wp::content {

const ClassInfo CirclingCar::info{"CirclingCar", {}, {WP_FIELD(radius), WP_FIELD(metresPerSecond)}};

void CirclingCar::update() {
    const float dt = engine().time().deltaTime;
    angle_ = std::fmod(angle_ + metresPerSecond / radius * dt, 6.2831853f);
    rolled_ = std::fmod(rolled_ + metresPerSecond / wheelRadius * dt * radToDeg, 360.0f);
    GameObject& o = gameObject();
    o.setLocalPosition(centre + Vec3{std::sin(angle_) * radius, 0, std::cos(angle_) * radius});
    // Anticlockwise seen from above: the heading runs 90 degrees ahead of the place's angle.
    o.setLocalRotation(Quat::euler({0, angle_ * radToDeg + 90, 0}));
    for (const Ref<GameObject>& wheel : wheels)
        if (GameObject* w = wheel.get())
            w->setLocalRotation(Quat::euler({rolled_, 0, 0}));
}

namespace {

// Where a mode's arena has room for the circle: the middle of its first ground slab.
struct Stage {
    Vec3 centre;
    float radius;
};

Stage stageOf(const EnvironmentDef& def) {
    if (def.ground.empty())
        return {{0, 0, 0}, 8};
    const Block& slab = def.ground.front();
    return {{slab.center.x, 0, slab.center.z}, std::clamp(std::min(slab.size.x, slab.size.z) / 2 - 6, 4.0f, 11.0f)};
}

// A camera at `eye` looking at `target`.
Camera& lookingAt(Scene& s, const char* name, Vec3 eye, Vec3 target, const EnvironmentDef& def) {
    GameObject& o = s.create(name);
    o.setLocalPosition(eye);
    const Vec3 d = target - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    o.setLocalRotation(Quat::euler({std::atan2(-d.y, flat) * radToDeg, std::atan2(d.x, d.z) * radToDeg, 0}));
    Camera& camera = o.addComponent<Camera>();
    camera.background = def.sky;
    camera.fogDistance = def.fog;
    return camera;
}

} // namespace

void buildMenuBackdrop(Scene& s, std::size_t environment) {
    // Decoration only: without level data in the assets the menus keep their plain background
    // (and leave the data's errors to the level scene).
    if (!std::filesystem::exists(std::filesystem::path(s.engine().app().assetsPath) / "data"))
        return;
    const GameData& data = gameData(s.engine().app().assetsPath);
    if (environment >= data.environments.size() || data.vehicles.empty())
        return; // the menus stay on their plain background
    const EnvironmentDef& def = data.environments[environment];
    buildScenery(s, def, {});
    const Stage stage = stageOf(def);

    const int chosen = std::clamp(s.engine().store().getInt("Vehicle", 1), 1, static_cast<int>(data.vehicles.size()));
    const VehicleDef& vehicle = data.vehicles[static_cast<std::size_t>(chosen - 1)];
    GameObject& car = buildVehicleLooks(s, vehicle);
    CirclingCar& drive = car.addComponent<CirclingCar>();
    drive.radius = std::min(stage.radius, 7.0f);
    drive.wheelRadius = std::clamp(0.18f * vehicle.build.size.y + 0.16f, 0.3f, 0.6f);
    drive.centre = stage.centre + Vec3{0, drive.wheelRadius, 0}; // the wheels on the ground
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        car.forEachInTree([&](GameObject& o) {
            if (o.name == name)
                drive.wheels.emplace_back(&o);
        });
    drive.update(); // on its circle from the first frame

    // Low behind the circle and looking left of it: the car's near side of the circle passes
    // right of the menu's middle column, below its row of buttons.
    const Vec3 eye = stage.centre + Vec3{-3, 2.4f, -drive.radius - 10};
    lookingAt(s, "BackdropCamera", eye, stage.centre + Vec3{-6, 2.4f, 0}, def).gameObject().tag = "MainCamera";
}

void buildArenaPicture(Scene& s, std::size_t environment, RawImage& image, int width, int height) {
    if (!std::filesystem::exists(std::filesystem::path(s.engine().app().assetsPath) / "data"))
        return;
    const GameData& data = gameData(s.engine().app().assetsPath);
    if (environment >= data.environments.size())
        return;
    const EnvironmentDef& def = data.environments[environment];
    // Far enough from the backdrop and from each other that the fog hides the rest.
    const Vec3 place{3000.0f * static_cast<float>(environment + 1), 0, 3000};
    buildScenery(s, def, place);
    const Stage stage = stageOf(def);
    const Vec3 centre = place + stage.centre;
    Camera& camera = lookingAt(s, "PictureCamera", centre + Vec3{-38, 24, -44}, centre + Vec3{0, 0, 12}, def);
    camera.depth = -10;
    PictureCamera& picture = camera.gameObject().addComponent<PictureCamera>();
    picture.image = &image;
    picture.width = width;
    picture.height = height;
}

} // namespace wp::content

// "Gameplay", the level scene: one generic scene that the objectives handler turns into the
// chosen level. Built from the level data of the assets folder; without complete data it holds
// only the manager, the widgets and the cameras (the mission panel still opens, Main menu leaves).
//
// [SECTION] Texts
// [SECTION] Cameras and sounds
// [SECTION] The scene
#include "content/levels/game_data.h"
#include "content/scene_builders.h"
#include "content/scenes/gameplay/gameplay_ads.h"
#include "content/scenes/gameplay/gameplay_missions.h"
#include "content/scenes/gameplay/gameplay_surface.h"
#include "content/scenes/gameplay/gameplay_ui.h"
#include "content/scenes/gameplay/gameplay_vehicles.h"
#include "content/scenes/gameplay/gameplay_world.h"
#include "content/scenes/widgets/menu_widgets.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objective_texts.h"
#include "gameplay/objectives_handler.h"
#include "gameplay/replay/replay_ghost.h"
#include "gameplay/replay/replay_recorder.h"
#include "gameplay/time_controller.h"
#include "hostbridge/load_scene.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <string>

namespace wp::content {
namespace {

// [SECTION] Texts

std::string levelTitle(const GameData& data, int level) {
    const LevelMode* mode = data.modes.modeOfLevel(level);
    if (!mode)
        return "Level";
    const std::string number = "Level " + std::to_string(level - mode->firstLevelIndex + 1);
    const auto arena = static_cast<std::size_t>(mode->number);
    return arena < data.environments.size() ? data.environments[arena].name + " - " + number : number;
}

std::string levelBriefing(const GameData& data, int level) {
    if (level < 0 || level >= static_cast<int>(data.levels.size()))
        return {};
    std::vector<ObjectiveStep> steps;
    for (const ObjectiveDef& o : data.levels[static_cast<std::size_t>(level)].objectives)
        steps.push_back({o.kind, static_cast<int>(o.enemies.size())});
    return briefing(steps);
}

// [SECTION] Cameras and sounds

struct Cameras {
    GameObject* rig = nullptr;   // the driving camera rig (AsActionCam)
    GameObject* main = nullptr;  // its camera, tagged "MainCamera"
    GameObject* intro = nullptr; // AnimCamera
};

Cameras buildCameras(Scene& s) {
    Cameras c;
    // Seen under the mission panel: a high view of the vehicle and its surroundings. Its
    // animations would be the intro sequence; without them it simply follows from afar.
    GameObject& intro = s.create("IntroCamera");
    intro.addComponent<Camera>().depth = -1;
    intro.addComponent<Animator>();
    VehicleCamera& overview = intro.addComponent<VehicleCamera>();
    overview.distance = 16;
    overview.height = 9;
    overview.followSpeed = 1.5f;
    overview.turnSpeed = 1;
    c.intro = &intro;

    GameObject& rig = s.create("CameraRig");
    VehicleCamera& follow = rig.addComponent<VehicleCamera>();
    follow.distance = 7; // the biggest vehicles still leave the road ahead in view
    follow.height = 2.8f;
    GameObject& pivot = s.create("Pivot", &rig);
    GameObject& main = s.create("Main Camera", &pivot);
    main.tag = "MainCamera";
    main.addComponent<Camera>();
    rig.setActive(false);
    c.rig = &rig;
    c.main = &main;
    return c;
}

// [SECTION] The scene

void wireManager(GameManager& m, const GameplayUi& ui, const Cameras& cameras) {
    m.Sucesspanel = ui.successPanel;
    m.newBest = ui.newBest;
    m.Failedpanel = ui.failedPanel;
    m.Timeuppanel = ui.timeUpPanel;
    m.Pausedpanel = ui.pausePanel;
    m.Missionpanel = ui.missionPanel;
    m.ImageFade = ui.fade;
    m.pausedbt = ui.pauseButton;
    m.gameplay = ui.display;
    m.gamecontrol = ui.controls;
    m.AsActionCam = cameras.rig;
    m.AnimCamera = cameras.intro;
    m.health = ui.health;
    m.missionFailed = ui.missionFailed;
    m.missionAccomp = ui.missionAccomp;
    m.misionjob = ui.misionjob;
    m.onsucess = AudioClip{"level_won"};
    m.onfail = AudioClip{"level_lost"};
    m.btsound = AudioClip{"button_click"};
}

void addDriver(GameObject& environment, GameObject& vehicle) {
    VehicleController* drive = vehicle.getComponent<VehicleController>();
    environment.getComponent<GroundSurface>()->drivers.push_back({drive, drive->grip});
}

// What a level's mission is built from whenever the objectives handler asks for one: its objects
// go under the environment of its mode, whose surface drives its enemies.
struct MissionBuilder {
    Scene* scene;
    const GameData* data;
    std::vector<Ref<GameObject>> environments;
    Ref<GameObject> barFrame;
    Ref<FilledImage> barFill;
    Ref<AudioSource> sound;
    Ref<GameObject> viewer;

    Mission operator()(int level) const {
        std::vector<GameObject*> arenas;
        for (const Ref<GameObject>& e : environments)
            arenas.push_back(e.get());
        GameObject* arena = arenaOfLevel(*data, level, arenas);
        LevelMission built =
            buildMission(*scene, *data, level, arena, {barFrame.get(), barFill.get(), sound.get(), viewer.get()});
        if (arena)
            for (GameObject* enemy : built.enemies)
                addDriver(*arena, *enemy);
        return std::move(built.mission);
    }
};

// The ghost car of the best win, its looks for each player vehicle, and its switch on the pause
// panel (between the title and the row of buttons).
ReplayGhost& buildGhost(Scene& s, const GameplayUi& ui) {
    GameObject& root = s.create("GhostCar");
    ReplayGhost& ghost = root.addComponent<ReplayGhost>();
    if (GameObject* box = ui.pausePanel->findChild("Box")) {
        Button& toggle = menu::button(s, "GhostButton", *box, {{0.5f, 0.5f}, {0, 10}, {320, 64}}, "Ghost car: on",
                                      {0.3f, 0.32f, 0.42f, 1}, ghost, "ToggleGhost", {}, 26);
        ghost.toggleLabel = toggle.gameObject().getComponent<Label>();
    }
    return ghost;
}

} // namespace

void buildGameplayScene(Scene& s) {
    const GameData& data = gameData(s.engine().app().assetsPath, s.engine().app().levelsFile);
    const int level = LevelManegs::Levelindex;
    // The level's trigger calls look for triggers and bodies only: its moving triggers (the
    // car's ram, hit and park colliders) need no pairs with the ground, walls and props.
    s.engine().extension<PhysicsWorld>().setTriggersIgnoreScenery(true);

    GameObject& managerObject = s.create("GameManager");
    AudioSource& ambience = managerObject.addComponent<AudioSource>(); // looped by the TimeController
    ambience.clip = AudioClip{"engine_ambience"};
    ambience.playOnAwake = true;
    GameManager& manager = managerObject.addComponent<GameManager>();
    TimeController& timer = managerObject.addComponent<TimeController>();
    managerObject.addComponent<LoadScene>().sceneName = "Gameplay";
    const std::uint64_t simulation = simulationHash(data);
    managerObject.addComponent<ReplayRecorder>().simulation = simulation;

    const GameplayUi ui = buildGameplayUi(s, manager, levelTitle(data, level), levelBriefing(data, level));
    addGameplayAds(s, ui);
    const Cameras cameras = buildCameras(s);
    wireManager(manager, ui, cameras);
    timer.timeTM = ui.countdown;
    timer.levelnum = ui.levelLabel;
    timer.GameControls = ui.controls;

    ReplayGhost& ghost = buildGhost(s, ui);
    ghost.simulation = simulation;

    GameObject& sounds = s.create("BaySounds");
    AudioSource& baySound = sounds.addComponent<AudioSource>();

    GameObject& handlerObject = s.create("ObjectivesHandler");
    ObjectivesHandler& handler = handlerObject.addComponent<ObjectivesHandler>();
    handler.GameCanvas = ui.canvas;
    handler.missiontext = ui.missionText;
    handler.enemycount = ui.enemyCounter;
    if (!data.complete()) {
        log::error("Gameplay: the level data did not load (see the errors above); the scene has no levels");
        return;
    }

    std::vector<GameObject*> environments;
    for (const EnvironmentDef& def : data.environments) {
        environments.push_back(&buildEnvironment(s, def));
        handler.LevelsEnv.emplace_back(environments.back());
    }
    std::vector<GameObject*> vehicles;
    for (std::size_t i = 0; i < data.vehicles.size(); ++i) {
        vehicles.push_back(&buildPlayerVehicle(s, data.vehicles[i], static_cast<int>(i) + 1, ui.health));
        vehicles.back()->setActive(i == 0); // the handler shows the chosen one
        handler.vehicles.emplace_back(vehicles.back());
        ghost.looks.emplace_back(&buildVehicleLooks(s, data.vehicles[i], &ghost.gameObject()));
    }
    // Each environment's surface drives the player's vehicles and the enemies of its levels.
    for (GameObject* env : environments)
        for (GameObject* v : vehicles)
            addDriver(*env, *v);
    // The level that plays is built now, any other when the handler moves to it.
    handler.buildMission = MissionBuilder{
        &s,        &data,       {environments.begin(), environments.end()}, ui.parkingFrame, ui.parkingFill,
        &baySound, cameras.main};
    handler.AllMissions.resize(data.levels.size());
    handler.buildMissionOnce(level);
    SpawnObjects spawns = buildSpawns(s, data);
    handler.player_pos = std::move(spawns.spawns);
    handler.spawnPoints = std::move(spawns.spawnPoints);
    for (const LevelDef& l : data.levels) {
        handler.totalenemies.push_back(l.totalenemies);
        handler.missionTexts.push_back(l.missionText);
    }
}

} // namespace wp::content

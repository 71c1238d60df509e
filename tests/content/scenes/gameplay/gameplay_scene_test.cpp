// The level scene built from the shipped data: the manager's panels and buttons, the vehicles and
// enemies in the shapes the damage components expect, the chosen vehicle and environment, and a
// scene that still opens when the data does not load.
#include "content/build_order.h"
#include "content/levels/game_data.h"
#include "content/scenes/gameplay/gameplay_health_gauge.h"
#include "content/scenes/gameplay/gameplay_surface.h"
#include "content/scenes/gameplay/gameplay_vehicles.h"
#include "gameplay/enemy_damage_giver.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "gameplay/parks_detector.h"
#include "gameplay/player_damage_giver.h"
#include "gameplay/show_damage_car.h"
#include "gameplay/time_controller.h"
#include "hostbridge/load_scene.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/vehicle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

namespace wp::content {
namespace {

// Runs the real level scene in an engine. A test calls open() first, which builds the scene and
// fills in manager_ and handler_, and then drives the game by calling their methods and by ticking
// the engine.
class LevelScene : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        // Lines of earlier tests are dropped, so a test that searches the log finds its own.
        log::clear();
    }
    void TearDown() override {
        // The engine goes before the echo comes back, so what it logs while closing stays quiet
        // too.
        engine_.reset();
        log::setEcho(true);
    }

    // Opens the level of that index, from 0, with the vehicle of that number, from 1: open(14, 3)
    // plays level 14 with vehicles[2]. May be called again within a test, and then replaces the
    // scene.
    void open(int level, int vehicle = 1, const std::filesystem::path& assets = WP_SOURCE_DIR "/content") {
        engine_.reset(); // one engine at a time
        engine_ = std::make_unique<Engine>(EngineConfig{.dataDir = data_.path(), .assetsDir = assets});
        registerScenes(*engine_);
        engine_->start();
        // The chosen vehicle and level have to be set before the scene is loaded, as the scene is
        // built for them. The level is a static member that outlives the engine, so each call sets
        // it anew.
        engine_->store().setInt("Vehicle", vehicle);
        LevelManegs::Levelindex = level;
        engine_->loadScene("Gameplay");
        // Loading takes a number of frames. Both conditions are needed: nothing pending, and the
        // level scene being the active one.
        while (engine_->loadPending() || engine_->activeSceneName() != "Gameplay")
            engine_->tick(1.0f / 60);
        // Objects of an earlier scene went with its engine, so both pointers are fetched again
        // after each load.
        manager_ = GameManager::instance.get();
        handler_ = ObjectivesHandler::instance.get();
        ASSERT_TRUE(manager_ && handler_);
    }

    // The text of the label on the object of that name under `panel`.
    static std::string panelText(GameObject& panel, const std::string& name) {
        // Returned when no such label exists, so that a failed comparison names what is missing.
        std::string text = "<no " + name + ">";
        // The walk also reaches inactive objects, which lets tests read panels that are hidden. If
        // several labels have the name, the last one visited counts.
        panel.forEachInTree([&](GameObject& o) {
            if (const Label* l = o.getComponent<Label>(); l && o.name == name)
                text = l->text;
        });
        return text;
    }

    // The same content directory that open() uses by default, so expected values come from the
    // data and not from numbers repeated here.
    [[nodiscard]] const GameData& shipped() const { return gameData(WP_SOURCE_DIR "/content"); }

    // The operations each button under `panel` calls, by button name.
    static std::map<std::string, std::string> buttons(GameObject& panel) {
        // A button without an operation does not appear, and one with several shows its last.
        // Comparing whole maps therefore also finds buttons a panel should not have.
        std::map<std::string, std::string> out;
        panel.forEachInTree([&](GameObject& o) {
            if (const Button* b = o.getComponent<Button>())
                for (const Button::Binding& binding : b->onClick)
                    out[o.name] = binding.operation;
        });
        return out;
    }

    test::TempDir data_;
    // Declared after data_ so that it is destroyed first, while its data directory still exists.
    std::unique_ptr<Engine> engine_;
    // Null until open() is called, and valid only until the next open().
    GameManager* manager_ = nullptr;
    ObjectivesHandler* handler_ = nullptr;
};

TEST_F(LevelScene, ThePanelsAndTheirButtonsCallTheManager) {
    open(0);
    EXPECT_TRUE(manager_->Missionpanel->activeInHierarchy());
    // Time stands still while the mission panel waits for the player to start.
    EXPECT_EQ(engine_->time().timeScale, 0);
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(buttons(*manager_->Missionpanel), (Map{{"StartButton", "OnMissionStart"}}));
    EXPECT_EQ(buttons(*manager_->Pausedpanel),
              (Map{{"ResumeButton", "OnResume"},
                   {"RestartButton", "OnRestart"},
                   {"MainMenuButton", "OnMainMenu"},
                   {"GhostButton", "ToggleGhost"}})); // the ghost car's switch, on its ReplayGhost
    EXPECT_EQ(buttons(*manager_->Sucesspanel),
              (Map{{"NextButton", "OnNext"}, {"RestartButton", "OnRestart"}, {"MainMenuButton", "OnMainMenu"}}));
    for (GameObject* panel : {manager_->Failedpanel.get(), manager_->Timeuppanel.get()})
        EXPECT_EQ(buttons(*panel), (Map{{"RestartButton", "OnRestart"}, {"MainMenuButton", "OnMainMenu"}}));
    EXPECT_EQ(buttons(*manager_->pausedbt), (Map{{"PauseButton", "OnPause"}}));
    // Asks each object's own switch, not whether it is visible: an object hidden merely by its
    // parent would fail here.
    for (const Ref<GameObject>* hidden :
         {&manager_->Sucesspanel, &manager_->Failedpanel, &manager_->Timeuppanel, &manager_->Pausedpanel,
          &manager_->pausedbt, &manager_->gameplay, &manager_->gamecontrol, &manager_->AsActionCam})
        EXPECT_FALSE((*hidden)->activeSelf());
    EXPECT_TRUE(manager_->ImageFade->getComponent<Animator>());
    EXPECT_TRUE(manager_->AnimCamera->getComponent<Animator>());
    EXPECT_FALSE(manager_->onsucess.empty() || manager_->onfail.empty() || manager_->btsound.empty());
    EXPECT_EQ(manager_->gameObject().getComponent<LoadScene>()->sceneName, "Gameplay");

    // The countdown and the counters the display shows.
    const TimeController* timer = manager_->gameObject().getComponent<TimeController>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->timeToCompleteLevel, 300);
    // No enemy killed yet out of the one that level 0 has.
    EXPECT_EQ(handler_->enemycount->text, "0 / 1");
    EXPECT_EQ(handler_->missiontext->text, "前进并摧毁敌人.");
    EXPECT_EQ(manager_->health->fillAmount(), 1);

    // Start: the driving camera's rig is the parent of the parent of the main camera.
    manager_->OnMissionStart();
    // Fetched after the start, because the driving camera's rig is switched off until then.
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->gameObject().parent()->parent(), manager_->AsActionCam.get());
    EXPECT_TRUE(manager_->AsActionCam->getComponent<VehicleCamera>());
}

TEST_F(LevelScene, TheBackKeyPausesWhileDrivingAndResumesWhilePaused) {
    open(0);
    // The press takes effect in the next frame, so each press comes with a tick.
    auto back = [&] {
        engine_->input().pressBack();
        engine_->tick(1.0f / 60);
    };
    back(); // under the mission panel it presses nothing
    EXPECT_TRUE(manager_->Missionpanel->activeSelf());
    EXPECT_EQ(engine_->time().timeScale, 0);

    manager_->OnMissionStart();
    engine_->tick(1.0f / 60);
    back();
    EXPECT_TRUE(manager_->Pausedpanel->activeSelf()) << "one press pauses, and only pauses";
    EXPECT_EQ(engine_->time().timeScale, 0);
    // A frame without a press: the pause must hold, and the press before it must not be read a
    // second time as a resume.
    engine_->tick(1.0f / 60);
    EXPECT_TRUE(manager_->Pausedpanel->activeSelf());
    back();
    EXPECT_FALSE(manager_->Pausedpanel->activeSelf());
    EXPECT_TRUE(manager_->pausedbt->activeSelf());
    EXPECT_EQ(engine_->time().timeScale, 1);
}

// The damage components find parts of an enemy by child position and tag, so the order of its
// children matters as much as their presence. Walks through all 30 levels and compares each enemy
// with its definition in the data.
TEST_F(LevelScene, EveryEnemyIsBuiltTheWayTheDamageComponentsReadIt) {
    open(0);
    ASSERT_EQ(handler_->AllMissions.size(), 30u);
    int enemies = 0;
    for (std::size_t level = 0; level < handler_->AllMissions.size(); ++level) {
        // Opening the scene builds only the level that plays. The others have no objectives to
        // look at until this is called.
        handler_->buildMissionOnce(static_cast<int>(level));
        int counted = 0;
        for (std::size_t o = 0; o < handler_->AllMissions[level].Objectives.size(); ++o) {
            const Objective& objective = handler_->AllMissions[level].Objectives[o];
            const ObjectiveDef& def = shipped().levels[level].objectives[o];
            EXPECT_EQ(objective.ObjectiveType, def.kind);
            for (std::size_t a = 0; a < def.enemies.size(); ++a) {
                SCOPED_TRACE("level " + std::to_string(level) + " enemy " + std::to_string(a));
                // Objects and definitions run in the same order, so one index serves both.
                GameObject* enemy = objective.AssociatedObjects[a].AssociatedObject.get();
                ASSERT_TRUE(enemy);
                // Level 0 is exempt because it is the one open, and its first objective has
                // already begun.
                EXPECT_FALSE(enemy->activeSelf() && level != 0) << "shown only when its objective begins";
                // The bar is reached through the first child three times over, so a child put in
                // front of it would break the lookup.
                const FilledImage* bar = enemy->child(0)->child(0)->child(0)->getComponent<FilledImage>();
                ASSERT_TRUE(bar);
                // The data gives hits and the bar holds a fill, so the same conversion as in the
                // build is applied to compare them.
                EXPECT_EQ(bar->fillAmount(), fillForHits(def.enemies[a].hits));
                EXPECT_FALSE(enemy->child(1)->activeSelf()) << "the wreck effect";
                GameObject* rival = nullptr;
                // Looks at direct children only: the tagged object has to sit right under the
                // enemy.
                for (GameObject* child : enemy->children())
                    if (child->tag == "Rival")
                        rival = child;
                ASSERT_TRUE(rival);
                EXPECT_FALSE(rival->getComponent<BoxCollider>()->isTrigger);
                EXPECT_TRUE(rival->getComponent<EnemyDamageGiver>());
                // The collider is on a child but must belong to the body on the enemy itself, so
                // that contacts move and hurt the whole car.
                EXPECT_EQ(rival->getComponent<BoxCollider>()->attachedRigidBody(), enemy->getComponent<RigidBody>());
                ASSERT_TRUE(enemy->getComponent<EnemyDriver>());
                EXPECT_EQ(enemy->getComponent<EnemyDriver>()->aggression, def.enemies[a].aggression);
                EXPECT_FALSE(enemy->getComponent<VehicleController>()->playerControlled);
                ++counted;
            }
        }
        EXPECT_EQ(counted, handler_->totalenemies[level]);
        enemies += counted;
    }
    // Keeps the test from passing on data without enemies, where the inner loop would check
    // nothing.
    EXPECT_GT(enemies, 60);
    // Indices 0 to 28: the last level, 29, starts on the spawn point of level 28.
    EXPECT_EQ(handler_->player_pos.size(), 29u);
}

// Names of every loaded object, active or not, with how many carry each.
std::map<std::string, int> objectNames(const Engine& engine) {
    std::map<std::string, int> names;
    // Counting and not just collecting the names is what shows an object built twice.
    engine.forEachObject([&](GameObject& o) { ++names[o.name]; });
    return names;
}

TEST_F(LevelScene, OnlyTheLevelThatPlaysIsBuiltAndAnotherWhenTheMissionMovesToIt) {
    // Object names count levels from 1 with two digits, so index 15 is "L16". Spawn points count
    // from 0: "Spawn00" to "Spawn28".
    open(15); // "L16", in the environment of mode 1
    std::map<std::string, int> names = objectNames(*engine_);
    EXPECT_EQ(names["L16"], 1);
    EXPECT_EQ(names["L16 Enemy 1"], 1);
    for (const char* other : {"L01", "L15", "L17", "L30", "L01 Enemy 1", "L17 Enemy 1"})
        EXPECT_EQ(names.count(other), 0u) << other;
    EXPECT_EQ(names["Spawn00"], 1) << "every level's spawn point is built";
    EXPECT_EQ(names["Spawn28"], 1);
    EXPECT_EQ(handler_->AllMissions.size(), 30u);
    // There is a slot for each level from the start, but its objectives stay empty until the level
    // is built.
    EXPECT_TRUE(handler_->AllMissions[3].Objectives.empty());

    // Level index 12 ("L13") plays in the same environment: moving to it builds its objects
    // there, driven by that environment's surface, and shows those of its first objective.
    const GroundSurface* surface = handler_->LevelsEnv[1]->getComponent<GroundSurface>();
    // Taken before the move, so that the growth can be compared with the number of enemies level
    // 12 brings.
    const std::size_t drivers = surface->drivers.size();
    std::size_t enemies = 0;
    for (const ObjectiveDef& o : shipped().levels[12].objectives)
        enemies += o.enemies.size();
    ASSERT_GT(enemies, 0u);
    // Building is part of moving: this call creates the objects of level 12, registers its enemies
    // with the surface and shows the first objective.
    handler_->InitMission(12);
    EXPECT_EQ(handler_->missionIndex(), 12);
    const Mission& mission = handler_->AllMissions[12];
    ASSERT_EQ(mission.Objectives.size(), shipped().levels[12].objectives.size());
    ASSERT_FALSE(mission.Objectives[0].AssociatedObjects.empty());
    for (const AssociateObject& a : mission.Objectives[0].AssociatedObjects) {
        ASSERT_TRUE(a.AssociatedObject);
        EXPECT_TRUE(a.AssociatedObject->activeInHierarchy()) << a.AssociatedObject->name;
        // The objects must hang under the environment of their mode, so that they are shown and
        // hidden with it.
        EXPECT_TRUE(handler_->LevelsEnv[1]->isAncestorOf(*a.AssociatedObject)) << a.AssociatedObject->name;
    }
    // The enemies of level 15 stay registered, and those of level 12 come on top.
    EXPECT_EQ(surface->drivers.size(), drivers + enemies);

    // Asked again, the same objects: nothing is built twice.
    handler_->InitMission(12);
    handler_->InitMission(15);
    names = objectNames(*engine_);
    EXPECT_EQ(names["L13"], 1);
    EXPECT_EQ(names["L16"], 1);
    EXPECT_EQ(names["L16 Enemy 1"], 1);
    EXPECT_EQ(surface->drivers.size(), drivers + enemies);
}

// Checks each vehicle for the parts that other components look up by name or tag: the collider for
// parking, the one that takes hits, the trigger that deals damage, and the wreck with its effect.
TEST_F(LevelScene, EveryPlayerVehicleCanBeHurtParkAndBeWrecked) {
    open(0);
    ASSERT_EQ(handler_->vehicles.size(), 4u);
    for (std::size_t i = 0; i < handler_->vehicles.size(); ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i + 1));
        GameObject& car = *handler_->vehicles[i];
        const VehicleDef& def = shipped().vehicles[i];
        const VehicleController* drive = car.getComponent<VehicleController>();
        ASSERT_TRUE(drive);
        EXPECT_TRUE(drive->playerControlled);
        EXPECT_EQ(drive->acceleration, def.handling.acceleration);
        EXPECT_EQ(car.getComponent<RigidBody>()->mass, def.build.mass);
        GameObject* park = nullptr;
        GameObject* hurt = nullptr;
        const PlayerDamageGiver* giver = nullptr;
        car.forEachInTree([&](GameObject& o) {
            if (o.name == "parkcollider")
                park = &o;
            if (o.tag == "PlayerCollider")
                hurt = &o;
            // Only a giver on a trigger counts, as hits are dealt through trigger contacts. A
            // giver needs a collider on the same object.
            if (const auto* g = o.getComponent<PlayerDamageGiver>(); g && o.getComponent<Collider>()->isTrigger)
                giver = g;
        });
        ASSERT_TRUE(park && park->getComponent<Collider>());
        ASSERT_TRUE(hurt && giver);
        ASSERT_TRUE(hurt->getComponent<Collider>());
        // The damaged look is found as the first child of the hit collider's parent, so the order
        // of the children matters here as well.
        EXPECT_FALSE(hurt->parent()->child(0)->activeSelf()) << "the damaged look, shown at the wreck";
        const ShowDamageCar* wreck = car.getComponent<ShowDamageCar>();
        ASSERT_TRUE(wreck && wreck->Explosionfxdummy && wreck->Deadprefab);
        // Each part with a body of its own moves separately once the wreck appears.
        int parts = 0;
        wreck->Deadprefab->forEachInTree([&](GameObject& o) { parts += o.getComponent<RigidBody>() ? 1 : 0; });
        EXPECT_GE(parts, 4) << "the wreck breaks apart";
        // open() was called with its default vehicle, number 1, which is index 0.
        EXPECT_EQ(car.activeSelf(), i == 0) << "vehicle 1 is the one shown";
    }
}

// Shoots the same ray through the car before and after it is wrecked. The first shot proves that
// the ray can hit the hull, without which a miss afterwards would mean nothing.
TEST_F(LevelScene, AWreckedPlayerVehicleLeavesNothingSolidOrLiveBehind) {
    open(0);
    manager_->OnMissionStart();
    // One second of play before the car's position is used for the ray.
    for (int i = 0; i < 60; ++i)
        engine_->tick(1.0f / 60);
    GameObject& car = *handler_->Player;
    Collider* target = nullptr;
    car.forEachInTree([&](GameObject& o) {
        if (o.tag == "PlayerCollider")
            target = o.getComponent<Collider>();
    });
    EnemyDamageGiver* enemy = engine_->findFirst<EnemyDamageGiver>();
    ASSERT_TRUE(target && enemy);
    // Climbs from the collider through its parents, since the car's colliders sit on objects below
    // it.
    const auto belongsToCar = [&](const Collider& c) {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            if (o == &car)
                return true;
        return false;
    };
    PhysicsWorld& physics = engine_->extension<PhysicsWorld>();
    // From 10 above the car to 2 below it. Both ends are fixed before the wreck, so the second ray
    // takes the same path.
    const Vec3 above = car.position() + Vec3{0, 10, 0}, below = car.position() - Vec3{0, 2, 0};
    const std::optional<RayHit> before = physics.raycast(above, below);
    ASSERT_TRUE(before && belongsToCar(*before->collider)) << "the intact hull is solid";

    // Leaves so little health that a single hit wrecks the car.
    manager_->health->setFillAmount(0.1f);
    enemy->onTriggerEnter(*target); // the ram that wrecks it
    engine_->tick(1.0f / 60);
    // A collider counts as live when its object is active, parents included, and it is enabled
    // itself. Either one switched off is enough.
    car.forEachInTree([&](GameObject& o) {
        if (const Collider* c = o.getComponent<Collider>()) {
            EXPECT_FALSE(o.activeInHierarchy() && c->enabled()) << o.name << " is still live";
        }
    });
    // The ray may well hit the ground now, so what is checked is whose collider it met and not
    // whether it met one.
    const std::optional<RayHit> after = physics.raycast(above, below);
    EXPECT_FALSE(after && belongsToCar(*after->collider)) << after->collider->gameObject().name << " is still solid";
}

TEST_F(LevelScene, TheChosenVehicleDrivesInTheEnvironmentOfTheLevelsMode) {
    open(14, 3);
    EXPECT_FALSE(handler_->vehicles[0]->activeSelf());
    EXPECT_TRUE(handler_->vehicles[2]->activeSelf());
    EXPECT_EQ(handler_->Player.get(), handler_->vehicles[2].get());
    const EnvironmentDef& quarry = shipped().environments[1];
    // Level 14 is in mode 1, so of the three environments only the one at index 1 may be on.
    for (std::size_t e = 0; e < 3; ++e)
        EXPECT_EQ(handler_->LevelsEnv[e]->activeSelf(), e == 1);
    // The quarry's looser ground, and its sky.
    const int grip = shipped().vehicles[2].handling.grip;
    EXPECT_EQ(handler_->vehicles[2]->getComponent<VehicleController>()->grip,
              static_cast<int>(std::lround(static_cast<float>(grip) * quarry.gripScale)));
    EXPECT_EQ(manager_->AnimCamera->getComponent<Camera>()->background, quarry.sky);
    // Placed on its spawn point.
    const Placement& spawn = *shipped().levels[14].spawn;
    // Places in the data are flat, so their y is z in the scene. The tolerance leaves room for the
    // frames already run.
    EXPECT_NEAR(handler_->Player->position().x, spawn.at.x, 0.5f);
    EXPECT_NEAR(handler_->Player->position().z, spawn.at.y, 0.5f);
    // Every arena has its death zones, the abyss under it among them.
    for (const Ref<GameObject>& env : handler_->LevelsEnv) {
        int deadly = 0;
        // The tag is tested first, so objects without it need no collider. Each match adds 1, as
        // true converts to 1.
        env->forEachInTree(
            [&](GameObject& o) { deadly += o.tag == "DeathCollider" && o.getComponent<Collider>()->isTrigger; });
        EXPECT_GE(deadly, 2) << env->name;
    }
}

TEST_F(LevelScene, LevelsThatShareASpawnPointStartOnItsOwnersWithTheirOwnText) {
    struct Case {
        int level;
        int startsOn; // the level whose spawn point it starts on
        const char* text;
    };
    // Levels 9 and 29 borrow the spawn point of the level before them. Level 20 has its own and
    // shows the normal case.
    for (const Case c :
         {Case{9, 8, "驱动并摧毁敌人."}, Case{29, 28, "驱动并摧毁敌人."}, Case{20, 20, "前进并摧毁敌人."}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        open(c.level);
        EXPECT_EQ(handler_->spawnPointOf(c.level), c.startsOn);
        EXPECT_EQ(handler_->player_pos.size(), 29u) << "spawn points 0 to 28";
        // The expected place is read from the owner, because the borrowing level has no spawn of
        // its own to read.
        const Placement& spawn = *shipped().levels[static_cast<std::size_t>(c.startsOn)].spawn;
        EXPECT_NEAR(handler_->Player->position().x, spawn.at.x, 0.5f);
        EXPECT_NEAR(handler_->Player->position().z, spawn.at.y, 0.5f);
        EXPECT_EQ(handler_->missiontext->text, c.text);
    }
}

TEST_F(LevelScene, AVehicleThatFallsIntoAHoleIsLost) {
    struct Case {
        int level;
        Vec2 above; // over a hole of the level's arena
    };
    // One hole for each arena, with the place given as x and z of the scene.
    for (const Case c : {Case{0, {57.5f, 65}}, Case{14, {-35, 25}}, Case{24, {-30, 30}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        open(c.level);
        manager_->OnMissionStart();
        // Set down 2 above the ground level over the hole, so that it falls in without being
        // driven there.
        handler_->Player->setPosition({c.above.x, 2, c.above.y});
        // At most six seconds of frames, fewer if the panel appears sooner. The checks below fail
        // if it has not come by then.
        for (int i = 0; i < 6 * 60 && !manager_->Failedpanel->activeInHierarchy(); ++i)
            engine_->tick(1.0f / 60);
        EXPECT_TRUE(manager_->Failedpanel->activeInHierarchy());
        EXPECT_FALSE(manager_->Sucesspanel->activeInHierarchy());
        // The panel names the cause: the water of levels 0 and 24, the pit of level 14.
        const bool water = c.level != 14;
        EXPECT_EQ(panelText(*manager_->Failedpanel, "Title"), water ? "Vehicle drowned" : "Vehicle lost");
        EXPECT_EQ(panelText(*manager_->Failedpanel, "Hint"),
                  water ? "Keep out of the water." : "Mind the edges and the pits.");
    }
}

TEST_F(LevelScene, AVehicleWreckedByTheEnemiesSaysSo) {
    open(0);
    manager_->OnMissionStart();
    EnemyDamageGiver* enemy = engine_->findFirst<EnemyDamageGiver>();
    ASSERT_NE(enemy, nullptr);
    Collider* doors = nullptr;
    // Takes the first collider with the tag, as the search does not replace one already found.
    handler_->Player->forEachInTree([&](GameObject& o) {
        if (o.tag == "PlayerCollider" && !doors)
            doors = o.getComponent<Collider>();
    });
    ASSERT_NE(doors, nullptr);
    // Up to ten hits, each followed by a second of play, without relying on how much health one
    // hit takes.
    for (int hit = 0; hit < 10 && !manager_->Failedpanel->activeInHierarchy(); ++hit) {
        enemy->onTriggerEnter(*doors);
        for (int i = 0; i < 60; ++i)
            engine_->tick(1.0f / 60);
    }
    // Up to four more seconds, in case the panel follows the last hit with a delay.
    for (int i = 0; i < 4 * 60 && !manager_->Failedpanel->activeInHierarchy(); ++i)
        engine_->tick(1.0f / 60);
    ASSERT_TRUE(manager_->Failedpanel->activeInHierarchy());
    EXPECT_EQ(panelText(*manager_->Failedpanel, "Title"), "Vehicle wrecked");
    EXPECT_EQ(panelText(*manager_->Failedpanel, "Hint"), "Ram them before they ram you.");
}

TEST_F(LevelScene, TheMissionPanelNamesCountsAndTheObjectiveLineFollowsTheMission) {
    open(5); // three kill objectives of one enemy each
    // Three objectives of the same kind become one line with their enemies added up, and not three
    // lines of one car each.
    EXPECT_EQ(panelText(*manager_->Missionpanel, "Briefing"), "1. Wreck 3 enemy cars");
    EXPECT_EQ(panelText(*manager_->Missionpanel, "MissionText"), "驱动并摧毁敌人.");
    manager_->OnMissionStart();
    engine_->tick(1.0f / 60);
    const Label* line = nullptr;
    manager_->gameplay->forEachInTree([&](GameObject& o) {
        if (o.name == "ObjectiveLine")
            line = o.getComponent<Label>();
    });
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Wreck the enemy car 1 of 3");
    // Reports the kill directly, with no ram needed. The line is brought up to date by the next
    // frame, hence the tick before each check.
    handler_->EnemyKilled();
    engine_->tick(1.0f / 60);
    EXPECT_EQ(line->text, "Wreck the enemy car 2 of 3");
    // Two kills in the same frame must both count: with the one before they make three, and the
    // mission is complete.
    handler_->EnemyKilled();
    handler_->EnemyKilled();
    engine_->tick(1.0f / 60);
    EXPECT_EQ(line->text, "Mission complete");

    // Opening another level destroys the scene that `line` points into, which is why the label is
    // searched for again further down before it is read.
    open(1); // a kill, then a bay
    engine_->tick(1.0f / 60);
    EXPECT_EQ(panelText(*manager_->Missionpanel, "Briefing"), "1. Wreck the enemy car\n2. Park in the green bay");
    EXPECT_EQ(panelText(*manager_->Missionpanel, "MissionTextEnglish"), "Drive on and wreck the enemy cars.");
    manager_->OnMissionStart();
    // The first objective is a kill, so this one call moves the mission on to the bay.
    handler_->EnemyKilled();
    engine_->tick(1.0f / 60);
    manager_->gameplay->forEachInTree([&](GameObject& o) {
        if (o.name == "ObjectiveLine")
            line = o.getComponent<Label>();
    });
    EXPECT_EQ(line->text, "Park in the green bay");
}

TEST_F(LevelScene, BaysShareTheParkingBarAndStartHidden) {
    open(1);
    // The second objective of level 1. The first one is a kill, so the bay is not due yet and
    // stays hidden.
    const Objective& secure = handler_->AllMissions[1].Objectives[1];
    ASSERT_EQ(secure.ObjectiveType, ObjectiveTypes::secure);
    const GameObject* bay = secure.AssociatedObjects[0].AssociatedObject.get();
    ASSERT_TRUE(bay);
    EXPECT_FALSE(bay->activeSelf());
    EXPECT_TRUE(secure.AssociatedObjects[0].DeActivateAfterCompletion);
    const ParksDetector* detector = bay->getComponent<ParksDetector>();
    // The detector needs the bar and the sound from outside the bay; the bar's background is off
    // until there is parking to show.
    ASSERT_TRUE(detector && detector->Foreground && detector->Background && detector->audioSource);
    EXPECT_TRUE(bay->getComponent<BoxCollider>()->isTrigger);
    EXPECT_FALSE(detector->Background->activeSelf());
}

// Breaks the levels file alone and keeps the other data as shipped, so the scene opens with
// environments and vehicles defined but no level to play.
TEST_F(LevelScene, WithoutItsDataTheSceneStillOpensAndLeaves) {
    test::TempDir assets;
    std::filesystem::create_directories(assets / "data");
    for (const char* name : {"vehicles.json", "enemies.json", "environments.json"})
        std::filesystem::copy_file(std::filesystem::path(WP_SOURCE_DIR "/content/data") / name, assets / "data" / name);
    std::ofstream(assets / "data" / "levels.json") << "{\"levels\": [}";
    open(4, 1, assets.path());
    // Searches all lines, because others may have been logged after the error while the scene
    // opened.
    bool named = false;
    for (const log::Line& l : log::lines())
        named |= l.level == log::Level::error && l.text.find("levels.json: JSON error at line 1") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(handler_->vehicles.empty());
    EXPECT_TRUE(manager_->Missionpanel->activeInHierarchy());
    // Starting without a vehicle, then two seconds of frames and leaving, must all work: the
    // player can still get back to the menu, the scene at build index 0.
    manager_->OnMissionStart();
    for (int i = 0; i < 120; ++i)
        engine_->tick(1.0f / 60);
    manager_->OnMainMenu();
    engine_->tick(1.0f / 60);
    EXPECT_EQ(engine_->activeSceneBuildIndex(), 0);
}

TEST(HealthGaugeTest, ShowsTheFillAndColourOfItsBar) {
    log::setEcho(false);
    test::TempDir dir;
    Engine engine({.dataDir = dir.path()});
    HealthGauge* gauge = nullptr;
    FilledImage* bar = nullptr;
    MeshRenderer* fill = nullptr;
    engine.registerScene("s", [&](Scene& s) {
        GameObject& o = s.create("gauge");
        gauge = &o.addComponent<HealthGauge>();
        bar = &s.create("bar", &o).addComponent<FilledImage>();
        fill = &bar->gameObject().addComponent<MeshRenderer>();
        gauge->bar = bar;
        gauge->fill = fill;
    });
    // Starting the engine builds the registered scene, and only then do the three pointers lead
    // anywhere.
    engine.start();
    bar->setFillAmount(0.25f);
    bar->color = {1, 0, 0, 1};
    engine.tick(1.0f / 60);
    EXPECT_FLOAT_EQ(fill->size.x, 0.25f * gauge->width);
    // The fill shrinks towards its left end: with a quarter left its centre moves by (0.25 - 1) /
    // 2 = -0.375 widths. Its left edge is then at -0.375 - 0.125 = -0.5 widths, where the full bar
    // begins.
    EXPECT_FLOAT_EQ(fill->offset.x, -0.375f * gauge->width);
    EXPECT_EQ(fill->color, (Color{1, 0, 0, 1}));
    log::setEcho(true);
}

TEST(HealthGaugeTest, FacesTheViewerOnlyWhileTheScenesAreDrawn) {
    log::setEcho(false);
    struct Case {
        bool drawn;
        float headingDegrees; // of the gauge after a frame; the viewer stands to its +x side
    };
    for (const Case c : {Case{true, -90}, Case{false, 0}}) {
        SCOPED_TRACE(c.drawn ? "drawn" : "not drawn");
        test::TempDir dir;
        Engine engine({.dataDir = dir.path()});
        // Set before the start, so that it holds from the first frame on.
        engine.app().drawn = c.drawn;
        GameObject* holder = nullptr;
        engine.registerScene("s", [&](Scene& s) {
            GameObject& eye = s.create("eye");
            eye.setLocalPosition({10, 2, 0});
            holder = &s.create("gauge");
            HealthGauge& gauge = holder->addComponent<HealthGauge>();
            FilledImage& bar = s.create("bar", holder).addComponent<FilledImage>();
            gauge.bar = &bar;
            gauge.fill = &bar.gameObject().addComponent<MeshRenderer>();
            gauge.viewer = &eye;
        });
        engine.start();
        engine.tick(1.0f / 60);
        // Heading 0 looks along +z and 90 along +x. The viewer is at x = 10, so -90 means that the
        // gauge's forward points straight away from it. When nothing is drawn the gauge keeps the
        // heading it was built with.
        const Vec3 f = holder->forward();
        EXPECT_NEAR(std::atan2(f.x, f.z) * radToDeg, c.headingDegrees, 1e-3f);
    }
    log::setEcho(true);
}

} // namespace
} // namespace wp::content

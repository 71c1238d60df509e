// Level setup from the level index and the stored vehicle, and the objective sequence.
// Depends on the progress store, the level index and the GameManager for the success.
#include "gameplay/objectives_handler.h"

#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/level_modes.h"
#include "gameplay/scene_refs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

#include <string>

namespace wp {
namespace {

// Loading a level first chooses the vehicle and then moves it to its spawn point, so Player has to
// be settled before the environment step runs. The start step publishes the instance, resets the
// progress and opens the first objective. From then on control comes from outside: wrecks count a
// kill objective down and a parked bay reports completion directly, and both end in Progressed.
// That closes the current objective and opens the next, or asks the GameManager for success after
// the last. CurrentMission and CurrentObjective are the shared position in this sequence.
constexpr int vehicleCount = 4; // the vehicle screen offers four

// An empty array has no valid index, so callers need no separate test for emptiness.
bool validIndex(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

} // namespace

const ClassInfo ObjectivesHandler::info{
    "ObjectivesHandler",
    {WP_OP(InitMission), WP_OP(InitObjective), WP_OP(ClearObjective), WP_OP(Progressed), WP_OP(EnemyKilled)},
    {WP_STATIC(instance), WP_FIELD(GameCanvas), WP_FIELD(Player), WP_FIELD(missiontext), WP_FIELD(enemycount),
     WP_FIELD(CurrentMission), WP_FIELD(CurrentObjective), WP_FIELD(enemies), WP_FIELD(enemy_count)}};

PerEngine<Ref<ObjectivesHandler>> ObjectivesHandler::instance;

void ObjectivesHandler::awake() {
    selectplayer();
    mission_starter();
}

void ObjectivesHandler::start() {
    instance = this;
    enemy_count = 0;
    CurrentMission = LevelManegs::Levelindex;
    // Has to be set before InitMission, which opens whatever objective CurrentObjective names
    // instead of starting from 0 itself.
    CurrentObjective = 0;
    InitMission(LevelManegs::Levelindex);
    log::info(std::to_string(CurrentMission) + "---" + std::to_string(LevelManegs::Levelindex));
    if (Label* counter = enemycount.get())
        counter->text = "0 / " + std::to_string(totalEnemies());
    else
        log::error("ObjectivesHandler.enemycount is not set");
}

// [SECTION] Level setup

void ObjectivesHandler::selectplayer() {
    const int v = engine().store().getInt("Vehicle");
    log::info("in player" + std::to_string(v));
    if (vehicles.empty()) {
        log::error("ObjectivesHandler.vehicles is empty");
        return;
    }
    // The store counts vehicles from 1 and the array from 0: a stored 3 chooses element 2, while
    // 1, 0 and negative values choose element 0.
    int chosen = v <= 1 ? 0 : v - 1;
    // Element 0 skips this test because it is the fallback itself. A stored 5 gives 4, which
    // vehicleCount rejects even if the scene holds a fifth vehicle.
    if (chosen != 0 && (chosen >= vehicleCount || !validIndex(chosen, vehicles.size()) ||
                        !vehicles[static_cast<std::size_t>(chosen)])) {
        // A value the vehicle screen never writes (or a vehicle the scene lacks) must not leave
        // the level without a vehicle.
        log::error("ObjectivesHandler: there is no vehicle " + std::to_string(v) + "; using the first vehicle");
        chosen = 0;
    }
    // Element 0 is already active in the scene, so it has to be hidden when another vehicle takes
    // its place, or two would stand in the level.
    if (chosen != 0)
        setShown(vehicles[0], false, "ObjectivesHandler.vehicles[0]");
    Player = vehicles[static_cast<std::size_t>(chosen)];
    setShown(Player, true, "ObjectivesHandler.vehicles[" + std::to_string(chosen) + "]");
}

int ObjectivesHandler::spawnPointOf(int levelIndex) const {
    // An index without an entry comes back unchanged, even a negative one; setplayer_postion makes
    // the range check against player_pos.
    return validIndex(levelIndex, spawnPoints.size()) ? spawnPoints[static_cast<std::size_t>(levelIndex)] : levelIndex;
}

// The environment of the level's mode, its spawn point, then its mission text.
void ObjectivesHandler::mission_starter() {
    const int i = LevelManegs::Levelindex;
    const LevelMode* mode = levelModes().modeOfLevel(i);
    // Without a mode the level gets no environment, no move to a spawn point and no mission text.
    if (!mode) {
        log::error("ObjectivesHandler: level index " + std::to_string(i) + " has no level setup");
        return;
    }
    // A missing environment is only logged; the spawn point and the mission text are still set.
    const std::string env = "ObjectivesHandler.LevelsEnv[" + std::to_string(mode->number) + "]";
    if (validIndex(mode->number, LevelsEnv.size()))
        setShown(LevelsEnv[static_cast<std::size_t>(mode->number)], true, env);
    else
        log::error(env + " does not exist");
    setplayer_postion(spawnPointOf(i));
    if (!validIndex(i, missionTexts.size()))
        log::error("ObjectivesHandler.missionTexts has no text for level " + std::to_string(i));
    else if (Label* label = missiontext.get())
        label->text = missionTexts[static_cast<std::size_t>(i)];
    else
        log::error("ObjectivesHandler.missiontext is not set");
}

void ObjectivesHandler::setplayer_postion(int level) {
    if (!validIndex(level, player_pos.size())) {
        log::error("ObjectivesHandler.player_pos has no spawn point " + std::to_string(level));
        return;
    }
    GameObject* point = require(player_pos[static_cast<std::size_t>(level)].p_transform,
                                "ObjectivesHandler.player_pos[" + std::to_string(level) + "].p_transform");
    GameObject* player = require(Player, "ObjectivesHandler.Player");
    if (!point || !player)
        return;
    player->setPosition(point->position());
    player->setEulerAngles(point->eulerAngles());
}

// [SECTION] Objectives

const Mission* ObjectivesHandler::currentMission() const {
    return validIndex(CurrentMission, AllMissions.size()) ? &AllMissions[static_cast<std::size_t>(CurrentMission)]
                                                          : nullptr;
}

// The pointer leads into the mission's own list. buildMissionOnce replaces the whole mission, so
// it has to run before this lookup, as it does in InitObjective and ClearObjective.
const Objective* ObjectivesHandler::objectiveAt(int index) const {
    const Mission* mission = currentMission();
    if (!mission || !validIndex(index, mission->Objectives.size()))
        return nullptr;
    return &mission->Objectives[static_cast<std::size_t>(index)];
}

// This number is only for the counter's text. Whether a kill objective is finished depends on
// enemies, which comes from the objective's associated objects.
int ObjectivesHandler::totalEnemies() const {
    if (validIndex(CurrentMission, totalenemies.size()))
        return totalenemies[static_cast<std::size_t>(CurrentMission)];
    log::error("ObjectivesHandler.totalenemies has no entry for level " + std::to_string(CurrentMission));
    return 0;
}

void ObjectivesHandler::buildMissionOnce(int index) {
    if (!buildMission || !validIndex(index, AllMissions.size()))
        return;
    // New flags start as false and flags already set are kept, so repeating this call is harmless.
    missionsBuilt_.resize(AllMissions.size());
    if (missionsBuilt_[static_cast<std::size_t>(index)])
        return;
    // Marked before the builder runs, so a nested request for the same index returns at once. A
    // second build would overwrite the mission in play.
    missionsBuilt_[static_cast<std::size_t>(index)] = true;
    AllMissions[static_cast<std::size_t>(index)] = buildMission(index);
}

// CurrentObjective is left alone, so a caller that switches missions has to set it first, as start
// does. A rejected index leaves CurrentMission as it was.
void ObjectivesHandler::InitMission(int index) {
    buildMissionOnce(index);
    if (validIndex(index, AllMissions.size()))
        CurrentMission = index;
    else
        log::error("ObjectivesHandler.AllMissions has no mission " + std::to_string(index));
    InitObjective(CurrentObjective);
}

void ObjectivesHandler::InitObjective(int index) {
    buildMissionOnce(CurrentMission); // the runner may have set it
    const Objective* objective = objectiveAt(index);
    // An index outside the mission changes nothing: the current objective, the active objects and
    // the enemy count stay as they are.
    if (!objective)
        return;
    CurrentObjective = index;
    for (const AssociateObject& a : objective->AssociatedObjects)
        if (GameObject* o = a.AssociatedObject.get())
            o->setActive(true);
    // Three associated objects make enemies 3. An objective of another kind leaves the former
    // value in place.
    if (objective->ObjectiveType == ObjectiveTypes::kill)
        enemies = static_cast<int>(objective->AssociatedObjects.size());
}

void ObjectivesHandler::ClearObjective(int index) {
    buildMissionOnce(CurrentMission); // the runner may have set it
    const Objective* objective = objectiveAt(index);
    if (!objective)
        return;
    // Objects without the flag stay active into the next objective. CurrentObjective does not move
    // here; that is left to InitObjective.
    for (const AssociateObject& a : objective->AssociatedObjects)
        if (GameObject* o = a.AssociatedObject.get(); o && a.DeActivateAfterCompletion)
            o->setActive(false);
}

void ObjectivesHandler::Progressed() {
    buildMissionOnce(CurrentMission); // the runner may have set it
    const Mission* mission = currentMission();
    if (!mission) {
        log::error("ObjectivesHandler: objective done, but level " + std::to_string(CurrentMission) +
                   " has no mission");
        return;
    }
    const int c = CurrentObjective;
    // With 3 objectives, index 1 gives 2 < 3 and the sequence moves on; index 2 gives 3 < 3, which
    // is false, so the mission is done. Adding 1 on the left avoids size() - 1, which would wrap
    // around for an empty mission.
    if (static_cast<std::size_t>(c) + 1 < mission->Objectives.size()) {
        // Clearing comes before opening, so an object that belongs to both objectives ends up
        // active.
        ClearObjective(c);
        InitObjective(c + 1);
        return;
    }
    // The last objective is not cleared: its objects stay as they are and CurrentObjective keeps
    // pointing at it.
    if (GameManager* manager = GameManager::instance.get())
        manager->OnSucessAfter(3);
    else
        log::error("ObjectivesHandler: the mission is done, but there is no GameManager");
}

// Two counts run in opposite directions: enemies falls within one objective, enemy_count rises
// over the whole level. With objectives of 3 and 2 enemies and a total of 5, the third wreck shows
// "3 / 5", brings enemies to 0 and moves on, which sets enemies to 2.
void ObjectivesHandler::EnemyKilled() {
    --enemies;
    ++enemy_count;
    if (Label* counter = enemycount.get())
        counter->text = std::to_string(enemy_count) + " / " + std::to_string(totalEnemies());
    else
        log::error("ObjectivesHandler.enemycount is not set");
    if (enemies <= 0)
        Progressed();
}

} // namespace wp

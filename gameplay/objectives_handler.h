// Turns the one level scene into the chosen level (vehicle, environment, spawn point, mission
// text) and runs its mission: objectives in order, the enemy counter, success at the end.
#pragma once

#include "gameplay/mission.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/per_engine.h"
#include "platform/ui.h"

#include <functional>
#include <string>
#include <vector>

namespace wp {

// Arrays indexed by level index (totalenemies, AllMissions, spawnPoints, missionTexts) need an
// entry for each level; player_pos holds the spawn points the levels start on (with the shipped
// levels 0 to 28: 9 and 29 start on 8 and 28).
class ObjectivesHandler : public Component {
    WP_COMPONENT(ObjectivesHandler)
public:
    static PerEngine<Ref<ObjectivesHandler>> instance; // set when the scene starts

    // The element of player_pos level `levelIndex` starts on, as spawnPoints says: its own, or
    // the level's whose spawn point it shares (8 for 9 and 28 for 29). Its own without an entry.
    [[nodiscard]] int spawnPointOf(int levelIndex) const;

    Ref<GameObject> GameCanvas;
    Ref<GameObject> Player;                // the active vehicle, chosen when the scene is created
    std::vector<int> totalenemies;         // the N of the counter "k / N", per level index
    std::vector<Ref<GameObject>> vehicles; // element 0 active, the others inactive, as built
    std::vector<PlayerPositions> player_pos;
    Ref<Label> missiontext;
    Ref<Label> enemycount;
    std::vector<Ref<GameObject>> LevelsEnv; // one environment per mode, all inactive as built
    std::vector<Mission> AllMissions;       // per level index; see buildMission
    std::vector<int> spawnPoints;           // per level index: the element of player_pos it starts on
    std::vector<std::string> missionTexts;  // per level index: what missiontext shows
    // Makes a level's mission with its objects. When set, an element of AllMissions is empty until
    // buildMissionOnce fills it (the scene builds the level that plays, the handler any other it
    // moves to); when unset, AllMissions is used as it stands.
    std::function<Mission(int)> buildMission;

    // Fills AllMissions[index] with buildMission the first time it is asked for that index.
    void buildMissionOnce(int index);

    // Vehicle choice, then environment, spawn point and mission text.
    void awake() override;
    // Starts objective 0 of the level's mission and the counter "0 / N".
    void start() override;

    void InitMission(int index);
    void InitObjective(int index);
    void ClearObjective(int index);
    // The current objective is done: the next begins, or success follows 3 s later.
    void Progressed();
    // One enemy wrecked (or fallen into a death zone).
    void EnemyKilled();

    // The mission in play (null without one), its index, the objective in play and the enemies
    // it still has to wreck: what the objective line shows.
    [[nodiscard]] const Mission* mission() const { return currentMission(); }
    [[nodiscard]] int missionIndex() const { return CurrentMission; }
    [[nodiscard]] int objectiveIndex() const { return CurrentObjective; }
    [[nodiscard]] int enemiesLeft() const { return enemies; }

private:
    void selectplayer();
    void mission_starter();
    void setplayer_postion(int level);
    [[nodiscard]] const Mission* currentMission() const;
    [[nodiscard]] const Objective* objectiveAt(int index) const;
    [[nodiscard]] int totalEnemies() const;

    int CurrentMission = 0;
    int CurrentObjective = 0;
    int enemies = 0;                  // still to wreck for the current kill objective
    int enemy_count = 0;              // wrecked so far in the level
    std::vector<bool> missionsBuilt_; // per level index, by buildMissionOnce
};

} // namespace wp

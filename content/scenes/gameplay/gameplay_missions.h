// The missions of the level scene: a level's objectives with their objects (enemies, parking
// bays, props, all inactive until their objective begins) under the environment of its mode, and
// the spawn points of every level.
#pragma once

#include "content/levels/game_data.h"
#include "gameplay/mission.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <vector>

namespace wp::content {

// What the bays need from the rest of the scene: the shared parking bar and the sound source.
struct BayRefs {
    GameObject* barFrame = nullptr;
    FilledImage* barFill = nullptr;
    AudioSource* sound = nullptr;
    GameObject* viewer = nullptr; // the camera enemy bars face
};

// One level's mission and the enemies built for it (for the surfaces' driver lists).
struct LevelMission {
    Mission mission;
    std::vector<GameObject*> enemies;
};

// Level `level`'s objectives with their objects under `arena` (its mode's environment; the scene
// root without one), in a parent named after the level ("L07").
LevelMission buildMission(Scene& scene, const GameData& data, int level, GameObject* arena, const BayRefs& refs);

// The environment of the level's mode among `environments`, or null.
[[nodiscard]] GameObject* arenaOfLevel(const GameData& data, int level, const std::vector<GameObject*>& environments);

struct SpawnObjects {
    std::vector<PlayerPositions> spawns; // up to the last one a level starts on (0 to 28 when shipped)
    std::vector<int> spawnPoints;        // per level index: the element of spawns it starts on
};

SpawnObjects buildSpawns(Scene& scene, const GameData& data);

} // namespace wp::content

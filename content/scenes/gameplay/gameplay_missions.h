// The missions of the level scene: for each level its objectives with their objects
// (enemies, parking bays, props, all inactive until their objective begins) under the
// environment of its mode, and the spawn points.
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

struct MissionObjects {
    std::vector<Mission> missions;       // per level index
    std::vector<PlayerPositions> spawns; // up to the last one a level starts on (0 to 28 when shipped)
    std::vector<int> spawnPoints;        // per level index: the element of spawns it starts on
    std::vector<GameObject*> enemies;    // every enemy built, for the surfaces' driver lists
};

MissionObjects buildMissions(Scene& scene, const GameData& data, const std::vector<GameObject*>& environments,
                             const BayRefs& refs);

} // namespace wp::content

// The plain records a scene fills in per level: missions, their objectives and the objects
// that belong to them, and the vehicle spawn points.
#pragma once

#include "platform/game_object.h"

#include <vector>

namespace wp {

// Only kill has behaviour of its own (its associated objects are the enemies to wreck); rescue
// and secure objectives are completed by a parking bay or by the enemy count.
enum class ObjectiveTypes { kill = 0, rescue = 1, secure = 2 };

struct AssociateObject {
    bool DeActivateAfterCompletion = false; // hide the object when its objective is done
    Ref<GameObject> AssociatedObject;       // may be empty or destroyed
};

struct Objective {
    ObjectiveTypes ObjectiveType = ObjectiveTypes::kill;
    std::vector<AssociateObject> AssociatedObjects; // shown when the objective begins
};

struct Mission {
    std::vector<Objective> Objectives; // in the order they are played
};

struct PlayerPositions {
    Ref<GameObject> p_transform; // position and orientation copied onto the vehicle
};

} // namespace wp

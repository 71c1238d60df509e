// What a level asks of the player, in words: the mission panel's list, where a run of objectives
// of one kind is named once with its count, and the one line of the objective in play.
#pragma once

#include "gameplay/mission.h"

#include <string>
#include <vector>

namespace wp {

struct ObjectiveStep {
    ObjectiveTypes kind = ObjectiveTypes::kill;
    int enemies = 0; // a kill objective's enemies to wreck
};

// The steps of a mission, in order (a kill objective's associated objects are its enemies).
[[nodiscard]] std::vector<ObjectiveStep> objectiveSteps(const Mission& mission);

// "1. Wreck 2 enemy cars", "2. Park in the green bay", one line each.
[[nodiscard]] std::string briefing(const std::vector<ObjectiveStep>& steps);

// The objective in play: "Wreck the enemy car 2 of 3", "Park in the green bay". `current` is the
// objective's index and `enemiesLeft` what it still has to wreck; empty for an index outside
// the steps.
[[nodiscard]] std::string objectiveLine(const std::vector<ObjectiveStep>& steps, int current, int enemiesLeft);

} // namespace wp

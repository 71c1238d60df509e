// Objective texts from the kinds and counts of a mission's objectives.
#include "gameplay/objective_texts.h"

#include <algorithm>

namespace wp {
namespace {

// Words a mission's objectives for the briefing and for the line shown during play. objectiveSteps
// reduces the mission to kinds and enemy counts, and the other functions work from those steps
// alone. Both texts treat neighbouring kill objectives as one task with a summed count.
constexpr const char* parkLine = "Park in the green bay";
constexpr const char* rescueLine = "Rescue: park in the green bay by the stranded truck";
constexpr const char* doneLine = "Mission complete";

int enemiesOf(const std::vector<ObjectiveStep>& steps, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from; i < to; ++i)
        n += steps[i].enemies;
    return n;
}

std::string wreckCount(int n) { return n == 1 ? "Wreck the enemy car" : "Wreck " + std::to_string(n) + " enemy cars"; }

} // namespace

std::vector<ObjectiveStep> objectiveSteps(const Mission& mission) {
    std::vector<ObjectiveStep> steps;
    for (const Objective& o : mission.Objectives)
        steps.push_back({o.ObjectiveType,
                         o.ObjectiveType == ObjectiveTypes::kill ? static_cast<int>(o.AssociatedObjects.size()) : 0});
    return steps;
}

std::string briefing(const std::vector<ObjectiveStep>& steps) {
    std::string text;
    int number = 0;
    // No increment here: i jumps to end, past the whole run. Kills of 1 and 2 enemies followed by
    // a secure objective give "1. Wreck 3 enemy cars" and "2. Park in the green bay".
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t end = i + 1;
        std::string line;
        if (steps[i].kind == ObjectiveTypes::kill) {
            while (end < steps.size() && steps[end].kind == ObjectiveTypes::kill)
                ++end;
            line = wreckCount(enemiesOf(steps, i, end));
        } else {
            line = steps[i].kind == ObjectiveTypes::rescue ? rescueLine : parkLine;
        }
        text += (text.empty() ? "" : "\n") + std::to_string(++number) + ". " + line;
        i = end;
    }
    return text;
}

std::string objectiveLine(const std::vector<ObjectiveStep>& steps, int current, int enemiesLeft) {
    // The sign is tested first, since a negative index cast to size_t would turn into a huge one.
    if (current < 0 || static_cast<std::size_t>(current) >= steps.size())
        return {};
    const auto at = static_cast<std::size_t>(current);
    if (steps[at].kind != ObjectiveTypes::kill)
        return steps[at].kind == ObjectiveTypes::rescue ? rescueLine : parkLine;
    // The run of kill objectives this one belongs to counts as one task.
    std::size_t first = at, end = at + 1;
    while (first > 0 && steps[first - 1].kind == ObjectiveTypes::kill)
        --first;
    while (end < steps.size() && steps[end].kind == ObjectiveTypes::kill)
        ++end;
    const int total = enemiesOf(steps, first, end);
    // With kills of 2 and 3 enemies, the second in play and 2 left, total is 5 and wrecked is 2 +
    // 3 - 2 = 3, which reads "Wreck the enemy car 4 of 5".
    const int wrecked = enemiesOf(steps, first, at) + steps[at].enemies - std::max(enemiesLeft, 0);
    // Nothing is left to count in this run, so "6 of 5" is never shown. The mission is called
    // complete only when no objective follows the run.
    if (wrecked >= total)
        return end == steps.size() ? doneLine : wreckCount(total);
    if (total == 1)
        return wreckCount(1);
    return "Wreck the enemy car " + std::to_string(wrecked + 1) + " of " + std::to_string(total);
}

} // namespace wp

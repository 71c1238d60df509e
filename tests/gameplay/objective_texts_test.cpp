// The mission panel's list names each run of one kind of objective once, with its count; the
// objective line counts the enemies of the run in play and names bays plainly.
#include "gameplay/objective_texts.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

using K = ObjectiveTypes;
// A step pairs a kind of objective with its number of enemies; secure and rescue have none to
// wreck and carry 0.
const ObjectiveStep kill1{K::kill, 1};
const ObjectiveStep secure{K::secure, 0};
const ObjectiveStep rescue{K::rescue, 0};

TEST(ObjectiveTexts, TheBriefingNamesEachRunOnceWithItsCount) {
    struct Case {
        std::vector<ObjectiveStep> steps;
        const char* text;
    };
    // Only neighbouring steps of one kind merge, and their counts add up: kill, kill, rescue,
    // kill, kill gives three numbered lines, not one line of four cars.
    const std::vector<Case> cases = {
        {{kill1}, "1. Wreck the enemy car"},
        {{kill1, kill1}, "1. Wreck 2 enemy cars"},
        {{{K::kill, 3}}, "1. Wreck 3 enemy cars"},
        {{secure, kill1, kill1}, "1. Park in the green bay\n2. Wreck 2 enemy cars"},
        {{kill1, kill1, rescue, kill1, kill1},
         "1. Wreck 2 enemy cars\n2. Rescue: park in the green bay by the stranded truck\n3. Wreck 2 enemy cars"},
        {{rescue, secure}, "1. Rescue: park in the green bay by the stranded truck\n2. Park in the green bay"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(briefing(c.steps), c.text);
}

TEST(ObjectiveTexts, TheLineCountsTheEnemiesOfTheRunInPlay) {
    // current is the index of the step in play, and left is the number of enemies still to wreck
    // in that step.
    struct Case {
        std::vector<ObjectiveStep> steps;
        int current, left;
        const char* line;
    };
    const std::vector<ObjectiveStep> level14{kill1, kill1, rescue, kill1, kill1};
    // The car number counts from the start of the run. Three one-car steps with current 1 and left
    // 1 have one car done, so the line says 2 of 3; a single step of three with left 1 says 3 of
    // 3. In level14, step 3 opens a new run after the rescue and starts again at 1 of 2. An index
    // outside the steps gives an empty line.
    const std::vector<Case> cases = {
        {{kill1}, 0, 1, "Wreck the enemy car"},
        {{kill1}, 0, 0, "Mission complete"},
        {{kill1, kill1, kill1}, 0, 1, "Wreck the enemy car 1 of 3"},
        {{kill1, kill1, kill1}, 1, 1, "Wreck the enemy car 2 of 3"},
        {{kill1, kill1, kill1}, 2, 0, "Mission complete"},
        {{{K::kill, 3}}, 0, 1, "Wreck the enemy car 3 of 3"},
        {{{K::kill, 3}}, 0, -1, "Mission complete"}, // an enemy too many
        {level14, 1, 1, "Wreck the enemy car 2 of 2"},
        {level14, 2, 0, "Rescue: park in the green bay by the stranded truck"},
        {level14, 3, 1, "Wreck the enemy car 1 of 2"},
        {{kill1, secure}, 1, 0, "Park in the green bay"},
        {{kill1, kill1, secure}, 1, 0, "Wreck 2 enemy cars"}, // done, the bay not yet begun
        {{kill1}, 1, 0, ""},
        {{kill1}, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.left));
        EXPECT_EQ(objectiveLine(c.steps, c.current, c.left), c.line);
    }
}

// The objects are empty references and still count: two under kill make two enemies, two under
// secure make none.
TEST(ObjectiveTexts, AMissionsStepsCountAKillObjectivesObjects) {
    Mission m;
    m.Objectives.push_back({K::kill, {{}, {}}});
    m.Objectives.push_back({K::secure, {{}, {}}});
    const std::vector<ObjectiveStep> steps = objectiveSteps(m);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].enemies, 2);
    EXPECT_EQ(steps[1].enemies, 0);
}

} // namespace
} // namespace wp

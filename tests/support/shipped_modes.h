// The modes as data/modes.json ships them, for the tests of the layers that cannot read the data
// files (gameplay/, menus/): ten levels each, counted by "UnlockedLevel", "UnlockedL1" and
// "UnlockedL2". tests/content/levels/game_data_test.cpp holds the shipped file to the same table.
#pragma once

#include "gameplay/level_modes.h"

namespace wp::test {

inline LevelModes shippedModes() {
    return {{{0, "UnlockedLevel", 0, 10}, {1, "UnlockedL1", 10, 10}, {2, "UnlockedL2", 20, 10}}};
}

} // namespace wp::test

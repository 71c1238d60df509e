// How the mode cards and the level screens show each mode: its arena's name, a line about the
// place and the mode's colour. By mode number, as data/modes.json numbers the modes.
#pragma once

#include "gameplay/level_modes.h"
#include "platform/ui.h"

#include <array>

namespace wp::content {

struct ModeLook {
    const char* title;
    const char* place;
    Color color;
};

inline constexpr std::array<ModeLook, modeCount> modeLooks{{
    {"Harbour", "Docks, cranes and stacked containers", {0.2f, 0.42f, 0.62f, 1}},
    {"Quarry", "Dust, ramps and deep pits", {0.6f, 0.42f, 0.2f, 1}},
    {"Frozen Pier", "Ice, wind and open water", {0.34f, 0.5f, 0.62f, 1}},
}};

} // namespace wp::content

// The game's colours, shared by the scenes' widgets, the level's looks and the desktop's own
// drawings (house ads), so one screen's gold is every screen's gold.
#pragma once

#include "platform/ui.h"

namespace wp::palette {

inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color gold{1, 0.85f, 0.3f, 1};                 // titles, coins, accents
inline constexpr Color soft{0.8f, 0.86f, 0.95f, 1};             // secondary text
inline constexpr Color screenColor{0.07f, 0.09f, 0.13f, 1};     // a menu's background
inline constexpr Color backdropVeil{0.07f, 0.09f, 0.13f, 0.5f}; // over a menu's live 3D backdrop
inline constexpr Color panelColor{0.11f, 0.14f, 0.2f, 1};       // a panel's or card's box
inline constexpr Color overlayPanel{0.1f, 0.13f, 0.18f, 0.94f}; // a panel's box over the level
inline constexpr Color dim{0, 0, 0, 0.6f};                      // behind a panel
inline constexpr Color plate{0, 0, 0, 0.4f};                    // behind a counter or label
inline constexpr Color go{0.16f, 0.62f, 0.3f, 1};               // the way forward
inline constexpr Color neutral{0.25f, 0.4f, 0.62f, 1};
inline constexpr Color leave{0.55f, 0.27f, 0.22f, 1}; // back, quit, cancel, close
inline constexpr Color highlight{1, 0.8f, 0.2f, 1};   // the chosen setting's frame
inline constexpr Color healthy{0.2f, 0.85f, 0.3f, 1}; // a full health bar

} // namespace wp::palette

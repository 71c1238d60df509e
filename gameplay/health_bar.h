// Health bars of the level scene: filled images whose fill (0..1) is the remaining health,
// lowered per hit in single precision and coloured at exact thresholds.
#pragma once

#include "platform/ui.h"

namespace wp {

inline constexpr Color barYellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color barRed{1, 0, 0, 1};

// Lowers the bar by `damage` (the bar clamps at 0), turns it yellow when the new fill equals
// yellowAt exactly and red when it equals redAt exactly, and returns the new fill.
float damageBar(FilledImage& bar, float damage, float yellowAt, float redAt);

} // namespace wp

// The current level index, kept in memory for the whole run and across scene changes.
// Set by the level-selection screens, advanced by the level scene's Next.
#pragma once

#include "platform/component.h"
#include "platform/per_engine.h"

namespace wp {

class LevelManegs : public Component {
    WP_COMPONENT(LevelManegs)
public:
    // 0 to 29: 0-9 mode 0, 10-19 mode 1, 20-29 mode 2, as data/modes.json groups them. 0 when the
    // process starts.
    static PerEngine<int> Levelindex;
};

} // namespace wp

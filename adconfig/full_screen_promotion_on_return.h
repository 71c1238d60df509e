// Where the game shows the full-screen promotion screen: on the main menu, each time it starts
// after a level has been played in this run (not on the first visit), on Android, once a
// full-screen picture is cached, "FullScrenInstertitial" opens on top of it.
#pragma once

#include "platform/binding.h"
#include "platform/component.h"

namespace wp {

// On the main menu.
class FullScreenPromotionOnReturn : public Component {
    WP_COMPONENT(FullScreenPromotionOnReturn)
public:
    void start() override;
};

// On the level scene: notes that a level has been played in this run.
class LevelPlayedMark : public Component {
    WP_COMPONENT(LevelPlayedMark)
public:
    void start() override;
};

} // namespace wp

// The splash screen: hands over to the main menu two seconds of game clock after it starts.
// Depends on the engine's scenes and delayed calls.
#pragma once

#include "platform/component.h"

namespace wp {

class Splash : public Component {
    WP_COMPONENT(Splash)
public:
    static constexpr float wait = 2; // game-clock seconds on the splash

    void start() override;
    void LoadMainMenu(); // loads "Main Menu"
};

} // namespace wp

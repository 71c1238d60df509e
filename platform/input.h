// Input the game reads: the Back key, the driving axes a front end or driver feeds, the screen.
#pragma once

#include "platform/math.h"

namespace wp {

class Input {
public:
    // The Back key: down and released this frame (a front end or the runner sets them).
    [[nodiscard]] bool backDown() const { return backDown_; }
    [[nodiscard]] bool backUp() const { return backUp_; }
    void pressBack() { backDown_ = backUp_ = true; }

    // Driving input, -1..1 (throttle: forward > 0; steering: right > 0), 0..1 for the brakes.
    float throttle = 0;
    float steering = 0;
    float brake = 0;
    float handbrake = 0;

    // Screen size in pixels (a setting when headless).
    Vec2 screenSize{1280, 720};

    void endFrame() { backDown_ = backUp_ = false; }

private:
    bool backDown_ = false;
    bool backUp_ = false;
};

} // namespace wp

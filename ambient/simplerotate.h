// A step rotator: turns its screen rectangle clockwise in 72-degree steps, `rotateSpeed` steps
// per second of the game clock (five steps a turn).
#pragma once

#include "ambient/widget_parts.h"
#include "platform/component.h"

namespace wp {

class simplerotate : public Component {
    WP_COMPONENT(simplerotate)
public:
    float rotateSpeed = 2; // steps per second

    // Looks up the screen rectangle.
    void start() override;
    void update();

private:
    float currentvalue = 0; // steps so far
    IndicatorParts parts_;
};

} // namespace wp

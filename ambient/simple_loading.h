// A spinning image: turns clockwise at `rotateSpeed` degrees per second of the game clock.
#pragma once

#include "ambient/widget_parts.h"
#include "platform/component.h"

namespace wp {

class SimpleLoading : public Component {
    WP_COMPONENT(SimpleLoading)
public:
    float rotateSpeed = 200; // degrees per second, clockwise on screen

    // Looks up the rectangle and image.
    void start() override;
    void update();

private:
    IndicatorParts parts_;
};

} // namespace wp

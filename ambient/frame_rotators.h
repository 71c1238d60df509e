// Frame rotators: turn their object a little every frame of the game clock (cutters and
// propellers in the world, spinning images on the screens).
#pragma once

#include "ambient/widget_parts.h"
#include "platform/component.h"

namespace wp {

// Degrees per second about the object's local y axis.
class RotateCutter : public Component {
    WP_COMPONENT(RotateCutter)
public:
    int speed = 90;
    void update();
};

// Degrees per second about the object's local z axis.
class RotatePropeller : public Component {
    WP_COMPONENT(RotatePropeller)
public:
    int speed = 360;
    void update();
};

// Degrees per second about the local z axis of the object's screen rectangle
// (counter-clockwise on screen for a positive speed).
class rotatetotate : public Component {
    WP_COMPONENT(rotatetotate)
public:
    float rotateSpeed = 90;

    // Looks up the screen rectangle.
    void start() override;
    void update();

private:
    IndicatorParts parts_;
};

} // namespace wp

// A spinning arc: a filled image that turns at `rotateSpeed` degrees per second and opens to
// 0.3 and closes to 0.02 again, by a fixed amount per frame.
#pragma once

#include "ambient/widget_parts.h"
#include "platform/component.h"

namespace wp {

class Loading : public Component {
    WP_COMPONENT(Loading)
public:
    float rotateSpeed = 200;  // degrees per second (game clock), counter-clockwise
    float openSpeed = 0.01f;  // fill added per frame while opening
    float closeSpeed = 0.01f; // fill removed per frame while closing

    // Looks up the rectangle and image; the arc starts opening.
    void start() override;
    void update();

private:
    bool up = true; // opening
    IndicatorParts parts_;
};

} // namespace wp

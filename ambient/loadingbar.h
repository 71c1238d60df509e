// Loading bars of the loading overlays: a filled image that fills at `speed` per second of the
// game clock, shows full for one frame and starts over from empty.
#pragma once

#include "ambient/widget_parts.h"
#include "platform/component.h"

namespace wp {

class loadingbar : public Component {
    WP_COMPONENT(loadingbar)
public:
    float speed = 0.5f; // fill per second

    // Looks up the rectangle and image; the fill starts empty.
    void start() override;
    void update();

private:
    IndicatorParts parts_;
};

// The same bar under a second name (a second look in the scenes).
class loadingcolorful : public loadingbar {
    WP_COMPONENT(loadingcolorful)
};

} // namespace wp

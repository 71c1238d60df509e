// A loading bar with a percentage label and a status label that reads "Loading", "Loading..."
// or "Please wait..." as the bar fills.
#pragma once

#include "ambient/widget_parts.h"
#include "platform/component.h"
#include "platform/ui.h"

namespace wp {

class loadingtext : public Component {
    WP_COMPONENT(loadingtext)
public:
    float speed = 0.5f;    // fill per second
    Ref<Label> text;       // "0%" .. "100%"
    Ref<Label> textNormal; // status; left as the scene set it until the bar reaches 1%

    // Looks up the rectangle and image; the fill starts empty.
    void start() override;
    void update();

private:
    IndicatorParts parts_;
};

} // namespace wp

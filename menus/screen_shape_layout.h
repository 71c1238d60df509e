// A second arrangement of a screen's widgets for portrait screens: each listed widget has a
// landscape place (as built) and a portrait place, and the one that fits the screen's shape is
// applied when the screen starts and whenever the shape turns.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

#include <vector>

namespace wp {

class ScreenShapeLayout : public Component {
    WP_COMPONENT(ScreenShapeLayout)
public:
    // Keeps the widget's current position and size as its landscape place.
    void add(RectTransform& rect, Vec2 portraitPosition, Vec2 portraitSize);

    void start() override;
    // Re-applies only when the screen turns between landscape and portrait.
    void update();

    [[nodiscard]] bool portrait() const { return portrait_; }

private:
    struct Place {
        Vec2 position, size;
    };
    struct Entry {
        Ref<RectTransform> rect;
        Place landscape, portrait;
    };
    void apply();

    std::vector<Entry> entries_;
    bool portrait_ = false;
};

} // namespace wp

// The shape test on the input's screen size and the placing of the listed widgets.
// Landscape (or square) screens get the places the scene was built with.
#include "menus/screen_shape_layout.h"

#include "platform/engine.h"

namespace wp {
namespace {

bool isPortrait(Vec2 screen) { return screen.y > screen.x; }

} // namespace

const ClassInfo ScreenShapeLayout::info{"ScreenShapeLayout", {}, {WP_FIELD(portrait_)}};

void ScreenShapeLayout::add(RectTransform& rect, Vec2 portraitPosition, Vec2 portraitSize) {
    entries_.push_back(
        {Ref<RectTransform>(rect), {rect.anchoredPosition, rect.size}, {portraitPosition, portraitSize}});
}

void ScreenShapeLayout::start() {
    portrait_ = isPortrait(engine().input().screenSize);
    apply();
}

void ScreenShapeLayout::update() {
    if (isPortrait(engine().input().screenSize) == portrait_)
        return;
    portrait_ = !portrait_;
    apply();
}

void ScreenShapeLayout::apply() {
    for (const Entry& e : entries_) {
        if (RectTransform* rect = e.rect.get()) {
            const Place& place = portrait_ ? e.portrait : e.landscape;
            rect->anchoredPosition = place.position;
            rect->size = place.size;
        }
    }
}

} // namespace wp

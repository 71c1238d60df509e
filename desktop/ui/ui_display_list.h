// What the UI pass draws this frame: every live canvas's widget tree flattened, in draw order,
// into screen-space items, with the clickable areas. Display-free; the UI renderer draws it.
#pragma once

#include "desktop/ui/ui_layout.h"
#include "platform/ref.h"
#include "platform/ui.h"

#include <memory>
#include <string>
#include <vector>

namespace wp {

class Engine;

struct UiItem {
    enum class Kind {
        fill,      // a quad of `color`
        image,     // `texture` on the quad, tinted by `color`
        text,      // `text` in `color`, `fontPx` pixels high, aligned inside the quad
        highlight, // drawn only while the pointer is over `button`
    } kind;
    UiQuad quad;
    Color color;
    std::shared_ptr<const Texture> texture;
    std::string text;
    float fontPx = 0;
    Label::Align align = Label::Align::center;
    bool wrap = true; // text: wrapped to the quad's width, or one line per line break
    Ref<Button> button;
};

// An area that takes the pointer: images and buttons. `button` is the button it belongs to (its
// own or an enclosing one's); empty for an image that only blocks what lies below.
struct UiTarget {
    UiQuad quad;
    Ref<Button> button;
};

struct UiDisplayList {
    std::vector<UiItem> items;     // back to front
    std::vector<UiTarget> targets; // back to front
};

// Canvases are drawn by sort order (then in scene order), each tree parents first and children
// in sibling order; every canvas covers the screen (one that is not an overlay too). A
// non-interactable button's images are dimmed. A widget that lies wholly off the canvas's
// reference screen (parked off screen) is left out with its children at every screen size; on a
// screen taller than the reference shape, that screen grows as tall as the canvas, so what a
// portrait layout places above or below the reference height is drawn.
[[nodiscard]] UiDisplayList buildUiDisplayList(const Engine& engine, Vec2 screenSize);

// The live interactable button under `point` (screen pixels), or null when the topmost area
// there belongs to no such button.
[[nodiscard]] Button* buttonAt(const UiDisplayList& list, Vec2 point);

} // namespace wp

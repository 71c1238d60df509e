// Widget builders shared by the screens (menus and the level scene): anchored rectangles, labels, plain backings,
// buttons bound by name, and dimmed panels with a box, so a screen's builder reads like its layout.
#pragma once

#include "platform/binding.h"
#include "platform/game_object.h"
#include "platform/palette.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <string>

namespace wp::content::menu {

using namespace palette; // the screens' colours

struct Rect {
    Vec2 anchor{0.5f, 0.5f}; // where in the parent (0,0 bottom left .. 1,1 top right)
    Vec2 position;           // offset of the widget's middle from the anchor
    Vec2 size{100, 100};
};

// The root of a screen's widgets (1280 x 720 reference resolution, scaled to fit).
GameObject& canvas(Scene& s, std::string name = "Canvas");
GameObject& widget(Scene& s, std::string name, GameObject& parent, const Rect& r);
// A widget covering its parent.
GameObject& stretched(Scene& s, std::string name, GameObject& parent);
void backing(GameObject& o, Color color);
Label& text(Scene& s, std::string name, GameObject& parent, const Rect& r, std::string content, float fontSize,
            Color color = white, Label::Align align = Label::Align::center);
// A coloured button with a caption; a click calls `operation` on `target` (with `argument`).
Button& button(Scene& s, std::string name, GameObject& parent, const Rect& r, std::string caption, Color color,
               Component& target, std::string operation, Value argument = {}, float fontSize = 30);
// A hidden full-screen panel: a dimmed backdrop over the screen with a box in its middle and the
// title at the top of the box. `box` receives the box.
GameObject& panel(Scene& s, GameObject& parent, std::string name, const std::string& title, Vec2 boxSize,
                  GameObject*& box, Color titleColor = white);

} // namespace wp::content::menu

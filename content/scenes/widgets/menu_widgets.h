// Widget builders shared by the screens (menus and the level scene): anchored rectangles, labels, plain backings,
// buttons bound by name, and dimmed panels with a box, so a screen's builder reads like its layout.
#pragma once

#include "platform/binding.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <string>

namespace wp::content::menu {

inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color gold{1, 0.85f, 0.3f, 1};
inline constexpr Color soft{0.8f, 0.86f, 0.95f, 1};      // secondary text
inline constexpr Color screenColor{0.07f, 0.09f, 0.13f, 1};
inline constexpr Color backdropVeil{0.07f, 0.09f, 0.13f, 0.5f}; // over a menu's live 3D backdrop
inline constexpr Color panelColor{0.11f, 0.14f, 0.2f, 1};
inline constexpr Color dim{0, 0, 0, 0.6f};
inline constexpr Color plate{0, 0, 0, 0.4f};
inline constexpr Color go{0.16f, 0.62f, 0.3f, 1};        // the way forward
inline constexpr Color neutral{0.25f, 0.4f, 0.62f, 1};
inline constexpr Color leave{0.55f, 0.27f, 0.22f, 1};    // back, quit, cancel
inline constexpr Color highlight{1, 0.8f, 0.2f, 1};      // the chosen setting's frame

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

// The menu screens' widget builders.
// Depends on the engine's widgets.
#include "content/scenes/widgets/menu_widgets.h"

namespace wp::content::menu {

GameObject& canvas(Scene& s, std::string name) {
    GameObject& o = s.create(std::move(name));
    o.addComponent<Canvas>();
    return o;
}

// Both anchors are the same point, so size is the widget's full size and position the offset of
// its middle. A panel title 56 high, anchored to the top edge at -48, therefore starts 20 units
// below that edge.
GameObject& widget(Scene& s, std::string name, GameObject& parent, const Rect& r) {
    GameObject& o = s.create(std::move(name), &parent);
    RectTransform& t = o.addComponent<RectTransform>();
    t.anchorMin = t.anchorMax = r.anchor;
    t.anchoredPosition = r.position;
    t.size = r.size;
    return o;
}

// With anchors at opposite corners, size is what is added to the parent's own; zero keeps the two
// equal.
GameObject& stretched(Scene& s, std::string name, GameObject& parent) {
    GameObject& o = s.create(std::move(name), &parent);
    RectTransform& t = o.addComponent<RectTransform>();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.size = {0, 0};
    return o;
}

void backing(GameObject& o, Color color) { o.addComponent<RawImage>().color = color; }

Label& text(Scene& s, std::string name, GameObject& parent, const Rect& r, std::string content, float fontSize,
            Color color, Label::Align align) {
    Label& l = widget(s, std::move(name), parent, r).addComponent<Label>();
    l.text = std::move(content);
    l.fontSize = fontSize;
    l.color = color;
    l.align = align;
    return l;
}

// Backing, caption and button share one object, so the caption uses the button's rectangle and all
// three hide together. The operation is passed as a string, so the compiler cannot catch a
// misspelt one.
Button& button(Scene& s, std::string name, GameObject& parent, const Rect& r, std::string caption, Color color,
               Component& target, std::string operation, Value argument, float fontSize) {
    GameObject& o = widget(s, std::move(name), parent, r);
    backing(o, color);
    Label& l = o.addComponent<Label>();
    l.text = std::move(caption);
    l.fontSize = fontSize;
    Button& b = o.addComponent<Button>();
    b.bind(target, std::move(operation), std::move(argument));
    return b;
}

// Returns the backdrop, which is what a caller shows or hides; the panel's content belongs in the
// box, so that it is hidden along with it.
GameObject& panel(Scene& s, GameObject& parent, std::string name, const std::string& title, Vec2 boxSize,
                  GameObject*& box, Color titleColor) {
    GameObject& screen = stretched(s, std::move(name), parent);
    backing(screen, dim);
    // Set before the title is made, since the title is a child of the box.
    box = &widget(s, "Box", screen, {{0.5f, 0.5f}, {0, 0}, boxSize});
    backing(*box, panelColor);
    text(s, "Title", *box, {{0.5f, 1}, {0, -48}, {boxSize.x - 40, 56}}, title, 42, titleColor);
    screen.setActive(false);
    return screen;
}

} // namespace wp::content::menu

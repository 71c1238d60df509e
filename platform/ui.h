// User-interface widgets as components: rectangle transform, canvas, text label, filled image,
// raw image and button. A renderer draws them from these fields; tests read them.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wp {

struct Texture;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// Position and size of a widget inside its parent rectangle. Anchors are fractions of the parent
// (0,0 bottom left .. 1,1 top right); anchoredPosition is the pivot's offset from the anchor
// point and size the rectangle's size, both in canvas units.
class RectTransform : public Component {
    WP_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100, 100};
};

// The root of a widget tree drawn over the scene. With scaleWithScreen, canvas units are scaled
// so that referenceResolution fits the screen.
class Canvas : public Component {
    WP_COMPONENT(Canvas)
public:
    static constexpr bool listed = true; // front ends read Engine::forEachLive
    bool overlay = true;
    bool scaleWithScreen = true;
    Vec2 referenceResolution{1280, 720};
    int sortOrder = 0;
};

class Label : public Component {
    WP_COMPONENT(Label)
public:
    std::string text;
    Color color;
    float fontSize = 28;
    enum class Align { left, center, right } align = Align::center;
    bool wrap = true; // false: lines run past the rectangle instead of wrapping
};

// An image whose visible part is a fraction 0..1, kept clamped in single precision (a value
// written above 1 reads back as 1, below 0 as 0).
class FilledImage : public Component {
    WP_COMPONENT(FilledImage)
public:
    [[nodiscard]] float fillAmount() const { return fill_; }
    void setFillAmount(float amount) { fill_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
    Color color;
    std::string sprite; // name of the picture, for the renderer
    bool horizontal = true;

private:
    float fill_ = 1;
};

// An image that shows a picture given as decoded pixels.
class RawImage : public Component {
    WP_COMPONENT(RawImage)
public:
    std::shared_ptr<const Texture> texture;
    Color color;
};

// A button: a click calls each bound operation by name on its target component.
class Button : public Component {
    WP_COMPONENT(Button)
public:
    struct Binding {
        Ref<Component> target;
        std::string operation;
        Value argument;
    };
    bool interactable = true;
    std::vector<Binding> onClick;
    // Where the keyboard and gamepad focus goes by itself: it starts on the `first` button (the
    // main action of its screen or panel) and never on a `last` one (an ad's), which also comes
    // last in the Tab order.
    enum class Focus { normal, first, last };
    Focus focus = Focus::normal;

    void bind(Component& target, std::string operation, Value argument = {}) {
        onClick.push_back({Ref<Component>(target), std::move(operation), std::move(argument)});
    }
    // The player's click: nothing when the button is not interactable or not live.
    void click();
};

// Scene setup for a button that the Back key presses too (a pause button, a panel's Resume):
// when the Back key goes down it clicks the Button on its object. A button that only became
// live in this frame (shown by another button's click on the same press) waits for the next.
class BackKeyClick : public Component {
    WP_COMPONENT(BackKeyClick)
public:
    void onEnable() override;
    void update();

private:
    std::uint64_t liveSinceFrame_ = 0;
};

} // namespace wp

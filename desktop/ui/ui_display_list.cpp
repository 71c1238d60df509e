// Flattens the live canvases' widget trees into screen-space draw items and clickable areas.
// Reads only the scene graph; no display needed.
#include "desktop/ui/ui_display_list.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"

#include <algorithm>

namespace wp {
namespace {

// Dimmed colour of a button that cannot be pressed.
constexpr Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

template <class T>
T* liveComponent(const GameObject& object) {
    T* c = object.getComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

Color tinted(Color c, bool dim) {
    return dim ? Color{c.r * disabledTint.r, c.g * disabledTint.g, c.b * disabledTint.b, c.a * disabledTint.a} : c;
}

// A widget's place on the canvas's reference screen (referenceResolution pixels), where the
// scene's designer laid it out.
struct Reference {
    UiRect rect;
    UiFrame frame;
    Vec2 screen;

    // Parked: the designer put it wholly off that screen (a banner waiting at x = -1000). It stays
    // off every screen, however much wider than the reference one.
    [[nodiscard]] bool parked() const {
        const UiRect b = toScreen(frame, rect).bounds();
        return b.max.x <= 0 || b.min.x >= screen.x || b.max.y <= 0 || b.min.y >= screen.y;
    }
};

class Flattener {
public:
    explicit Flattener(UiDisplayList& out) : out_(out) {}

    void widget(const GameObject& object, const UiRect& rect, const UiFrame& frame, const Reference& reference,
                Button* enclosing) {
        if (reference.parked())
            return;
        const UiQuad quad = toScreen(frame, rect);
        Button* own = liveComponent<Button>(object);
        Button* owner = own ? own : enclosing;
        const bool dim = own && !own->interactable;
        bool isTarget = own != nullptr;

        if (const auto* image = liveComponent<FilledImage>(object)) {
            UiRect filled = rect;
            if (image->horizontal)
                filled.max.x = rect.min.x + rect.width() * image->fillAmount();
            else
                filled.max.y = rect.min.y + rect.height() * image->fillAmount();
            add({.kind = UiItem::Kind::fill, .quad = toScreen(frame, filled), .color = tinted(image->color, dim)});
            isTarget = true;
        }
        if (const auto* raw = liveComponent<RawImage>(object)) {
            // Without pixels it shows as a plain rectangle of its colour.
            const Texture* t = raw->texture.get();
            const bool hasPixels =
                t && t->width > 0 && t->height > 0 &&
                t->rgba.size() >= static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4;
            add({.kind = hasPixels ? UiItem::Kind::image : UiItem::Kind::fill,
                 .quad = quad,
                 .color = tinted(raw->color, dim),
                 .texture = hasPixels ? raw->texture : nullptr});
            isTarget = true;
        }
        if (isTarget)
            out_.targets.push_back({quad, Ref<Button>(owner)});
        if (own && own->interactable)
            add({.kind = UiItem::Kind::highlight, .quad = quad, .button = Ref<Button>(own)});
        if (const auto* label = liveComponent<Label>(object); label && !label->text.empty())
            add({.kind = UiItem::Kind::text,
                 .quad = quad,
                 .color = label->color,
                 .text = label->text,
                 .fontPx = label->fontSize * frame.scale(),
                 .align = label->align,
                 .wrap = label->wrap});

        for (const GameObject* child : object.children())
            if (child->activeSelf())
                childWidget(*child, rect, frame, reference, owner);
    }

private:
    void childWidget(const GameObject& object, const UiRect& parentRect, const UiFrame& parentFrame,
                     const Reference& parentReference, Button* enclosing) {
        const auto* transform = object.getComponent<RectTransform>();
        const UiRect rect = placeRect(transform, parentRect);
        const Vec2 pivot = transform ? transform->pivot : Vec2{0.5f, 0.5f};
        Reference reference{placeRect(transform, parentReference.rect), {}, parentReference.screen};
        reference.frame = widgetFrame(parentReference.frame, object, reference.rect, pivot);
        widget(object, rect, widgetFrame(parentFrame, object, rect, pivot), reference, enclosing);
    }

    void add(UiItem item) { out_.items.push_back(std::move(item)); }

    UiDisplayList& out_;
};

bool insideAnotherCanvas(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->getComponent<Canvas>())
            return true;
    return false;
}

} // namespace

UiDisplayList buildUiDisplayList(const Engine& engine, Vec2 screenSize) {
    std::vector<const Canvas*> canvases;
    engine.forEachLive<Canvas>([&](const Canvas& canvas) {
        // A canvas inside another canvas's tree is drawn as part of that tree.
        if (!insideAnotherCanvas(canvas.gameObject()))
            canvases.push_back(&canvas);
    });
    // By sort order, then as the scenes were loaded with the survivors last (each scene's own in
    // the order they became live).
    const auto& scenes = engine.loadedScenes();
    const auto sceneRank = [&](const Canvas* c) {
        const Scene* scene = c->gameObject().scene();
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].get() == scene)
                return i;
        return scenes.size();
    };
    std::stable_sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : sceneRank(a) < sceneRank(b);
    });

    UiDisplayList list;
    Flattener flattener(list);
    for (const Canvas* canvas : canvases) {
        // The canvas itself covers the screen, whatever its own rectangle says.
        const CanvasPlacement placement = placeCanvas(*canvas, screenSize);
        // The designer's screen: the reference one, as tall as the canvas on a taller screen (where
        // a portrait layout places widgets) but never wider, so what waits off to the side stays off.
        const Vec2 reference = canvas->referenceResolution;
        const Vec2 designedScreen{reference.x, std::max(reference.y, placement.rect.height())};
        const CanvasPlacement designed = placeCanvas(*canvas, designedScreen);
        flattener.widget(canvas->gameObject(), placement.rect, placement.frame,
                         {designed.rect, designed.frame, designedScreen}, nullptr);
    }
    return list;
}

Button* buttonAt(const UiDisplayList& list, Vec2 point) {
    for (auto it = list.targets.rbegin(); it != list.targets.rend(); ++it) {
        if (!it->quad.contains(point))
            continue;
        Button* button = it->button.get();
        return button && button->interactable && button->isActiveAndEnabled() ? button : nullptr;
    }
    return nullptr;
}

} // namespace wp

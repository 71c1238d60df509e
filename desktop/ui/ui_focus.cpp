// Focus moves over the buttons of a display list.
#include "desktop/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wp {
namespace {

Vec2 middle(const UiRect& b) { return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2}; }

Vec2 middle(const UiQuad& q) { return middle(q.bounds()); }

// Reading order: a rectangle whose middle lies above the other's top edge comes first; within a
// row, the one further left.
bool readsBefore(const UiRect& a, const UiRect& b) {
    const float aMid = (a.min.y + a.max.y) / 2;
    const float bMid = (b.min.y + b.max.y) / 2;
    if (aMid < b.min.y || bMid < a.min.y)
        return aMid < bMid;
    return a.min.x < b.min.x;
}

// The button that owns the topmost area at `point`, pressable or not (null: none or a plain image).
const Button* topmostOwner(const UiDisplayList& list, Vec2 point) {
    for (auto it = list.targets.rbegin(); it != list.targets.rend(); ++it)
        if (it->quad.contains(point))
            return it->button.get();
    return nullptr;
}

bool isAd(const Button* b) { return b->focus == Button::Focus::last; }

// The nearest button from `start` in a direction (screen pixels, y down): distance along the
// direction plus twice the distance across it, so a button straight ahead beats a nearer one
// off to the side.
Button* nearestToward(const UiDisplayList& list, const std::vector<Button*>& buttons, const Button* from, Vec2 start,
                      Vec2 direction) {
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (b == from)
            continue;
        const Vec2 to = middle(*buttonQuad(list, *b));
        const Vec2 d{to.x - start.x, to.y - start.y};
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1)
            continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (const float score = along + 2 * across; score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

Vec2 directionOf(FocusMove arrow) {
    switch (arrow) {
    case FocusMove::left: return {-1, 0};
    case FocusMove::right: return {1, 0};
    case FocusMove::up: return {0, -1};
    case FocusMove::down: return {0, 1};
    default: return {0, 0};
    }
}

bool isArrow(FocusMove m) { return m != FocusMove::next && m != FocusMove::previous; }

} // namespace

const UiQuad* buttonQuad(const UiDisplayList& list, const Button& button) {
    // A button's own area comes before those of the images inside it.
    for (const UiTarget& target : list.targets)
        if (target.button.get() == &button)
            return &target.quad;
    return nullptr;
}

std::vector<Button*> UiFocus::reachable(const UiDisplayList& list) {
    std::vector<std::pair<UiRect, Button*>> found;
    for (const UiItem& item : list.items) {
        Button* b = item.kind == UiItem::Kind::highlight ? item.button.get() : nullptr;
        if (b && buttonAt(list, middle(item.quad)) == b)
            found.emplace_back(item.quad.bounds(), b);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (isAd(a.second) != isAd(b.second))
            return isAd(b.second);
        return readsBefore(a.first, b.first);
    });
    std::vector<Button*> out;
    out.reserve(found.size());
    for (const auto& [rect, button] : found)
        out.push_back(button);
    return out;
}

Button* UiFocus::start(const std::vector<Button*>& buttons) {
    const auto main =
        std::find_if(buttons.begin(), buttons.end(), [](const Button* b) { return b->focus == Button::Focus::first; });
    if (main != buttons.end())
        return *main;
    const auto other = std::find_if(buttons.begin(), buttons.end(), [](const Button* b) { return !isAd(b); });
    return other != buttons.end() ? *other : nullptr;
}

Button* UiFocus::handOn(const UiDisplayList& list, const std::vector<Button*>& buttons) const {
    if (buttons.empty())
        return nullptr;
    if (isArrow(lastMove_))
        if (Button* b = nearestToward(list, buttons, nullptr, middle(lastPlace_), directionOf(lastMove_)))
            return b;
    // On in reading order from where it stood (back for Shift+Tab, left and up), round at the ends.
    if (lastMove_ == FocusMove::previous || lastMove_ == FocusMove::left || lastMove_ == FocusMove::up) {
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if (readsBefore(buttonQuad(list, **it)->bounds(), lastPlace_))
                return *it;
        return buttons.back();
    }
    for (Button* b : buttons)
        if (readsBefore(lastPlace_, buttonQuad(list, *b)->bounds()))
            return b;
    return buttons.front();
}

Button* UiFocus::focused(const UiDisplayList& list) {
    if (!shown_)
        return nullptr;
    const std::vector<Button*> buttons = reachable(list);
    Button* current = focus_.get();
    if (std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
        // Still on top where it was, but no longer pressable (a ">" at the last choice).
        const UiQuad* place = current ? buttonQuad(list, *current) : nullptr;
        const bool disabled = place && !current->interactable && topmostOwner(list, middle(*place)) == current;
        if (disabled && moved_) {
            focus_ = handOn(list, buttons);
        } else {
            focus_ = start(buttons);
            moved_ = false;
        }
    } else if (!moved_) {
        if (Button* main = start(buttons); main && main->focus == Button::Focus::first)
            focus_ = main; // the main action has slid in
    }
    if (const UiQuad* q = focus_ ? buttonQuad(list, *focus_) : nullptr)
        lastPlace_ = q->bounds();
    return focus_.get();
}

void UiFocus::move(const UiDisplayList& list, FocusMove move) {
    const bool wasShown = shown_;
    shown_ = true;
    Button* current = focused(list);
    if (!wasShown || !current)
        return;
    const std::vector<Button*> buttons = reachable(list);
    const auto at = std::find(buttons.begin(), buttons.end(), current) - buttons.begin();
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    Button* next = nullptr;
    switch (move) {
    case FocusMove::next: next = buttons[static_cast<std::size_t>((at + 1) % count)]; break;
    case FocusMove::previous: next = buttons[static_cast<std::size_t>((at + count - 1) % count)]; break;
    default: next = neighbour(list, *current, move); break;
    }
    if (!next)
        return;
    focus_ = next;
    moved_ = true;
    lastMove_ = move;
    lastPlace_ = buttonQuad(list, *next)->bounds();
}

Button* UiFocus::neighbour(const UiDisplayList& list, const Button& from, FocusMove arrow) {
    const UiQuad* quad = buttonQuad(list, from);
    if (!quad || !isArrow(arrow))
        return nullptr;
    return nearestToward(list, reachable(list), &from, middle(*quad), directionOf(arrow));
}

void UiFocus::press(const UiDisplayList& list) {
    const bool wasShown = shown_;
    shown_ = true;
    Button* button = focused(list);
    if (wasShown && button)
        button->click();
}

} // namespace wp

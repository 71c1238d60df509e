// Focus moves over the buttons of a display list.
#include "desktop/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wp {
namespace {

// The focus is worked out afresh from each display list. reachable narrows the highlight items to
// buttons that buttonAt finds at their own middle and sorts them; focused, move and neighbour
// choose from that result. Between calls focus_ keeps the chosen button and shown_ whether it
// counts, and focused replaces a focus_ that is no longer reachable, so move and press go through
// it before acting. Positions are in screen pixels, taken from the middle of a quad's bounds.
Vec2 middle(const UiQuad& q) {
    const UiRect b = q.bounds();
    return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
}

// The nearest button from `from` in a direction (screen pixels, y down): distance along the
// direction plus twice the distance across it, so a button straight ahead beats a nearer one
// off to the side.
Button* nearestToward(const UiDisplayList& list, const std::vector<Button*>& buttons, const Button& from, Vec2 direction) {
    // Dereferenced without a check, so `from` and the entries of `buttons` need a highlight item
    // in this list. neighbour tests `from` beforehand, and reachable takes its buttons from such
    // items.
    const Vec2 start = middle(*buttonQuad(list, from));
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (b == &from)
            continue;
        const Vec2 to = middle(*buttonQuad(list, *b));
        const Vec2 d{to.x - start.x, to.y - start.y};
        const float along = d.x * direction.x + d.y * direction.y;
        // Drops buttons behind or level with the start; being up to one pixel ahead does not count
        // as lying that way.
        if (along <= 1)
            continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // A button 100 ahead and 0 across scores 100 and beats one 50 ahead and 40 across, which
        // scores 130. On a tie the strict comparison keeps the one earlier in reading order.
        if (const float score = along + 2 * across; score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

} // namespace

const UiQuad* buttonQuad(const UiDisplayList& list, const Button& button) {
    for (const UiItem& item : list.items)
        if (item.kind == UiItem::Kind::highlight && item.button.get() == &button)
            return &item.quad;
    return nullptr;
}

std::vector<Button*> UiFocus::reachable(const UiDisplayList& list) {
    std::vector<std::pair<UiRect, Button*>> found;
    for (const UiItem& item : list.items) {
        Button* b = item.kind == UiItem::Kind::highlight ? item.button.get() : nullptr;
        if (b && buttonAt(list, middle(item.quad)) == b)
            found.emplace_back(item.quad.bounds(), b);
    }
    // Reading order: a button whose middle lies above another's top edge comes first.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const float aMid = (a.first.min.y + a.first.max.y) / 2;
        const float bMid = (b.first.min.y + b.first.max.y) / 2;
        if (aMid < b.first.min.y || bMid < a.first.min.y)
            return aMid < bMid;
        return a.first.min.x < b.first.min.x;
    });
    std::vector<Button*> out;
    for (const auto& [rect, button] : found)
        out.push_back(button);
    return out;
}

Button* UiFocus::focused(const UiDisplayList& list) {
    if (!shown_)
        return nullptr;
    const std::vector<Button*> buttons = reachable(list);
    if (std::find(buttons.begin(), buttons.end(), focus_.get()) == buttons.end())
        focus_ = buttons.empty() ? nullptr : buttons.front();
    return focus_.get();
}

void UiFocus::move(const UiDisplayList& list, FocusMove move) {
    const bool wasShown = shown_;
    shown_ = true;
    Button* current = focused(list);
    if (!wasShown || !current)
        return;
    const std::vector<Button*> buttons = reachable(list);
    // focused has just returned a button from this same list, so the search succeeds and count is
    // at least 1, as the modulo below needs.
    const auto at = std::find(buttons.begin(), buttons.end(), current) - buttons.begin();
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    Button* next = nullptr;
    switch (move) {
    case FocusMove::next: next = buttons[static_cast<std::size_t>((at + 1) % count)]; break;
    // Adding count first keeps the index from going negative: from 0 of 3, (0 + 3 - 1) % 3 = 2,
    // the last button.
    case FocusMove::previous: next = buttons[static_cast<std::size_t>((at + count - 1) % count)]; break;
    default: next = neighbour(list, *current, move); break;
    }
    // An arrow with no button that way leaves the focus where it is.
    if (next)
        focus_ = next;
}

Button* UiFocus::neighbour(const UiDisplayList& list, const Button& from, FocusMove arrow) {
    if (!buttonQuad(list, from))
        return nullptr;
    const std::vector<Button*> buttons = reachable(list);
    switch (arrow) {
    case FocusMove::left: return nearestToward(list, buttons, from, {-1, 0});
    case FocusMove::right: return nearestToward(list, buttons, from, {1, 0});
    case FocusMove::up: return nearestToward(list, buttons, from, {0, -1});
    case FocusMove::down: return nearestToward(list, buttons, from, {0, 1});
    default: return nullptr;
    }
}

void UiFocus::press(const UiDisplayList& list) {
    const bool wasShown = shown_;
    shown_ = true;
    // Called even when the focus was hidden, so that this press settles focus_ on a reachable
    // button.
    Button* button = focused(list);
    if (wasShown && button)
        button->click();
}

} // namespace wp

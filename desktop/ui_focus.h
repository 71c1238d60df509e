// The keyboard and gamepad focus over the UI's live buttons: Tab and Shift+Tab step through them
// in reading order, arrows and the d-pad go to the nearest one that way, Enter, Space and pad A
// press the focused one. Display-free; the desktop loop feeds it and draws its ring.
#pragma once

#include "desktop/ui_display_list.h"
#include "platform/ref.h"

#include <vector>

namespace wp {

enum class FocusMove { next, previous, left, right, up, down };

class UiFocus {
public:
    // The buttons the focus can rest on: interactable, live and not covered at their middle,
    // in reading order (rows top to bottom, each left to right).
    [[nodiscard]] static std::vector<Button*> reachable(const UiDisplayList& list);

    // The first move only shows the focus (on the first reachable button); later ones move it.
    void move(const UiDisplayList& list, FocusMove move);
    // Clicks the focused button; with no focus shown it only shows it.
    void press(const UiDisplayList& list);
    // The pointer took over: the focus ring goes until the next key.
    void hide() { shown_ = false; }

    // Where an arrow from `from` goes: the nearest reachable button that way, or null.
    [[nodiscard]] static Button* neighbour(const UiDisplayList& list, const Button& from, FocusMove arrow);

    // The focused button, or null while hidden. A focused button that is no longer reachable
    // (its panel closed, the scene changed) hands the focus to the first reachable one.
    [[nodiscard]] Button* focused(const UiDisplayList& list);

private:
    Ref<Button> focus_;
    bool shown_ = false;
};

// The screen quad of a button in the list (its own rectangle), or null when it is not there.
[[nodiscard]] const UiQuad* buttonQuad(const UiDisplayList& list, const Button& button);

} // namespace wp

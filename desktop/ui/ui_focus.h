// The keyboard and gamepad focus over the UI's live buttons: Tab and Shift+Tab step through them
// in reading order, arrows and the d-pad go to the nearest one that way, Enter, Space and pad A
// press the focused one. Display-free; the desktop loop feeds it and draws its ring.
#pragma once

#include "desktop/input/input_mapping.h"
#include "desktop/ui/ui_display_list.h"
#include "platform/ref.h"

#include <vector>

namespace wp {

class UiFocus {
public:
    // The buttons the focus can rest on: interactable, live and not covered at their middle,
    // in reading order (rows top to bottom, each left to right), ads' buttons last.
    [[nodiscard]] static std::vector<Button*> reachable(const UiDisplayList& list);

    // Where the focus starts among `reachable` buttons: the first main action, else the first
    // button that is not an ad's; null when only ads are there.
    [[nodiscard]] static Button* start(const std::vector<Button*>& reachable);

    // The first move only shows the focus (where it starts); later ones move it.
    void move(const UiDisplayList& list, FocusMove move);
    // Clicks the focused button; with no focus shown it only shows it.
    void press(const UiDisplayList& list);
    // The pointer took over: the focus ring goes until the next key.
    void hide() { shown_ = false; }

    // Where an arrow from `from` goes: the nearest reachable button that way, or null.
    [[nodiscard]] static Button* neighbour(const UiDisplayList& list, const Button& from, FocusMove arrow);

    // The focused button, or null while hidden. A focused button that can no longer be pressed
    // where it stands hands the focus on the way the player last moved it; one that has gone
    // (its panel closed, a panel over it, the scene changed) hands it to where the screen now
    // shown starts. Until the player moves it, the focus goes to the main action once that shows
    // (a button sliding in).
    [[nodiscard]] Button* focused(const UiDisplayList& list);

private:
    [[nodiscard]] Button* handOn(const UiDisplayList& list, const std::vector<Button*>& buttons) const;

    Ref<Button> focus_;
    bool shown_ = false;
    bool moved_ = false;                   // the player put the focus where it is
    FocusMove lastMove_ = FocusMove::next; // how the player moved it last
    UiRect lastPlace_{};                   // the focused button's rectangle when last seen
};

// The screen quad of a button in the list (its own rectangle), or null when it is not there.
[[nodiscard]] const UiQuad* buttonQuad(const UiDisplayList& list, const Button& button);

} // namespace wp

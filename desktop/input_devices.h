// The player's devices through SDL: keyboard, gamepads and the mouse (touches arrive as mouse
// events), read into driving controls, Back presses, the overlay key and pointer presses.
#pragma once

#include "desktop/input_mapping.h"
#include "platform/math.h"

#include <SDL2/SDL.h>

#include <vector>

namespace wp {

// The pointer this frame: where it is, whether it is held, and where it went down and up.
struct PointerState {
    Vec2 position;
    bool held = false;
    bool pressed = false;  // went down this frame, at pressedAt
    bool released = false; // went up this frame, at releasedAt
    Vec2 pressedAt;
    Vec2 releasedAt;
};

class InputDevices {
public:
    InputDevices();  // opens the gamepads that are already plugged in
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Forgets this frame's presses; call before the frame's events.
    void beginFrame();
    // One SDL event. Presses of the pointer are ignored while the debug overlay holds it.
    void handle(const SDL_Event& event, bool overlayHasPointer);

    [[nodiscard]] DriveControls controls() const; // keyboard and gamepads, the stronger wins
    [[nodiscard]] bool backPressed() const { return back_; }              // Escape, Backspace, pad B/Back
    [[nodiscard]] bool overlayToggled() const { return overlayToggled_; } // F1
    [[nodiscard]] bool fullscreenToggled() const { return fullscreenToggled_; } // F11, Alt+Enter
    [[nodiscard]] const PointerState& pointer() const { return pointer_; }

private:
    std::vector<SDL_GameController*> pads_;
    PointerState pointer_;
    bool back_ = false;
    bool overlayToggled_ = false;
    bool fullscreenToggled_ = false;
};

} // namespace wp

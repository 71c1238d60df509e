// The player's devices through SDL: keyboard, gamepads, the mouse and touches, read into driving
// controls, Back presses, focus keys, window keys and pointer presses.
#pragma once

#include "desktop/input/input_mapping.h"
#include "platform/math.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace wp {

// A pointer is the mouse (id mouseId) or one finger on a touch screen.
inline constexpr std::int64_t mouseId = -1;

struct Pointer {
    std::int64_t id;
    Vec2 position; // window coordinates
};

struct PointerEvent {
    enum class Kind { down, up } kind;
    std::int64_t id;
    Vec2 at; // window coordinates
};

class InputDevices {
public:
    InputDevices(); // opens the gamepads that are already plugged in
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Forgets this frame's presses; call before the frame's events.
    void beginFrame();
    // One SDL event. `windowSize` places touches; presses of the mouse are ignored while the
    // debug overlay holds it.
    void handle(const SDL_Event& event, Vec2 windowSize, bool overlayHasPointer);

    [[nodiscard]] DriveControls controls() const;                         // keyboard and gamepads, the stronger wins
    [[nodiscard]] bool backPressed() const { return back_; }              // Escape, Backspace, pad B/Back
    [[nodiscard]] bool overlayToggled() const { return overlayToggled_; } // F1
    [[nodiscard]] bool fullscreenToggled() const { return fullscreenToggled_; } // F11, Alt+Enter
    // Focus keys of this frame: Tab, Shift+Tab, arrows, d-pad; and presses: Enter, Space, pad A.
    [[nodiscard]] const std::vector<FocusMove>& focusMoves() const { return focusMoves_; }
    [[nodiscard]] int focusPresses() const { return focusPresses_; }
    // The mouse moved (or a finger touched) this frame: the pointer takes over from the focus.
    [[nodiscard]] bool pointerMoved() const { return pointerMoved_; }

    // Pointer presses and releases of this frame in order, and the pointers held now.
    [[nodiscard]] const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    [[nodiscard]] const std::vector<Pointer>& heldPointers() const { return held_; }
    [[nodiscard]] Vec2 mousePosition() const { return mouse_; }
    [[nodiscard]] bool mouseInside() const { return mouseInside_; }
    // The first gamepad's left stick across, -1..1 (tilt steering), and whether it is off rest.
    [[nodiscard]] float padTilt() const;

private:
    void press(std::int64_t id, Vec2 at);
    void release(std::int64_t id, Vec2 at);
    void moveTo(std::int64_t id, Vec2 at);

    std::vector<SDL_GameController*> pads_;
    std::array<bool, SDL_NUM_SCANCODES> keys_{}; // held keys, from the events (so injected ones count)
    std::vector<Pointer> held_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<FocusMove> focusMoves_;
    int focusPresses_ = 0;
    Vec2 mouse_;
    bool mouseInside_ = false;
    bool pointerMoved_ = false;
    bool back_ = false;
    bool overlayToggled_ = false;
    bool fullscreenToggled_ = false;
};

} // namespace wp

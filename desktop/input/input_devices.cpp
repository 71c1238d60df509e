// Reads SDL's keyboard, gamepad, mouse and touch events into the front end's controls.
// Gamepads are opened as they are plugged in and closed as they go.
#include "desktop/input/input_devices.h"

#include <algorithm>

namespace wp {
namespace {

// Turns SDL events into per-frame input state and reads the driving axes from it. beginFrame()
// clears the one-frame results, handle() then takes each event of the frame, and the getters are
// read afterwards. Mouse and fingers share one path: press(), moveTo() and release() keep held_ up
// to date, and presses and releases are also queued in order. Held keys and held pointers outlive
// the frame and change only through events, while gamepad axes are polled when controls() or
// padTilt() is called.
bool isBack(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

} // namespace

InputDevices::InputDevices() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return; // no gamepads: keyboard and mouse still work
    // SDL_GameControllerOpen takes a device index here, not the instance id used to recognise a
    // pad when it is removed.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i))
                pads_.push_back(pad);
}

InputDevices::~InputDevices() {
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    // The pads are closed first, while the subsystem that owns them is still running. The check
    // skips the quit when the constructor's init failed.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputDevices::beginFrame() {
    // keys_, held_ and the mouse position are left alone: a key or finger held across frames sends
    // no new press event.
    pointerEvents_.clear();
    focusMoves_.clear();
    focusPresses_ = 0;
    pointerMoved_ = back_ = overlayToggled_ = fullscreenToggled_ = false;
}

void InputDevices::press(std::int64_t id, Vec2 at) {
    // Dropping the old entry keeps at most one held pointer per id, which moveTo() and release()
    // rely on. No up event is queued for the lost release.
    std::erase_if(held_, [&](const Pointer& p) { return p.id == id; }); // its release was lost
    held_.push_back({id, at});
    pointerEvents_.push_back({PointerEvent::Kind::down, id, at});
    // A tap counts as movement, so touching the screen takes over from the key focus. Later finger
    // motion goes through moveTo() alone and does not set this.
    pointerMoved_ = true;
}

void InputDevices::release(std::int64_t id, Vec2 at) {
    std::erase_if(held_, [&](const Pointer& p) { return p.id == id; });
    pointerEvents_.push_back({PointerEvent::Kind::up, id, at});
}

void InputDevices::moveTo(std::int64_t id, Vec2 at) {
    // An id that is not held matches nothing, so a mouse moving with no button down changes no
    // entry here.
    for (Pointer& p : held_)
        if (p.id == id)
            p.position = at;
}

void InputDevices::handle(const SDL_Event& e, Vec2 windowSize, bool overlayHasPointer) {
    // SDL gives finger positions as fractions of the window: x 0.25 in a window 1280 wide becomes
    // 320.
    auto finger = [&](const SDL_TouchFingerEvent& f) { return Vec2{f.x * windowSize.x, f.y * windowSize.y}; };
    switch (e.type) {
    case SDL_KEYDOWN: {
        keys_[e.key.keysym.scancode] = true;
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
        // Focus steps come before the repeat check below, so holding an arrow queues another step
        // for each repeat SDL sends.
        if (key == SDLK_TAB)
            focusMoves_.push_back(e.key.keysym.mod & KMOD_SHIFT ? FocusMove::previous : FocusMove::next);
        else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN)
            focusMoves_.push_back(key == SDLK_LEFT    ? FocusMove::left
                                  : key == SDLK_RIGHT ? FocusMove::right
                                  : key == SDLK_UP    ? FocusMove::up
                                                      : FocusMove::down);
        if (e.key.repeat)
            break; // held arrows and Tab step on; the rest act once per press
        // Alt+Enter is tested before plain Enter, so it toggles fullscreen without also counting
        // as a focus press. Space counts as a focus press here and as the handbrake in controls();
        // pad A doubles up the same way.
        if (isBack(key))
            back_ = true;
        else if (key == SDLK_F1)
            overlayToggled_ = true;
        else if (key == SDLK_F11 || (enter && alt))
            fullscreenToggled_ = true;
        else if (enter || key == SDLK_SPACE)
            ++focusPresses_;
        break;
    }
    case SDL_KEYUP: keys_[e.key.keysym.scancode] = false; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            keys_.fill(false); // the key-up events go to another window
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
            mouseInside_ = false;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: back_ = true; break;
        case SDL_CONTROLLER_BUTTON_A: ++focusPresses_; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: focusMoves_.push_back(FocusMove::left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: focusMoves_.push_back(FocusMove::right); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: focusMoves_.push_back(FocusMove::up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: focusMoves_.push_back(FocusMove::down); break;
        default: break;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index. SDL returns the same handle for a pad that is
        // already open, so the search keeps a pad the constructor opened from being listed twice.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end())
                pads_.push_back(pad);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                // Erasing invalidates the iterator, so the loop must be left right after it.
                pads_.erase(it);
                break;
            }
        break;
    // Mouse events that SDL makes up from touches are left out: the finger events carry them.
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        mouseInside_ = pointerMoved_ = true;
        moveTo(mouseId, mouse_);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A press the debug overlay takes never enters held_, so its release is dropped below as
        // well.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || overlayHasPointer)
            break;
        mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        mouseInside_ = true;
        press(mouseId, mouse_);
        break;
    case SDL_MOUSEBUTTONUP: {
        // The release depends on the press having been accepted, not on the overlay. A drag that
        // began in the game therefore still ends when the button goes up over the overlay.
        const bool held = std::any_of(held_.begin(), held_.end(), [](const Pointer& p) { return p.id == mouseId; });
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !held)
            break;
        mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        release(mouseId, mouse_);
        break;
    }
    case SDL_FINGERDOWN: press(static_cast<std::int64_t>(e.tfinger.fingerId), finger(e.tfinger)); break;
    case SDL_FINGERMOTION: moveTo(static_cast<std::int64_t>(e.tfinger.fingerId), finger(e.tfinger)); break;
    case SDL_FINGERUP: release(static_cast<std::int64_t>(e.tfinger.fingerId), finger(e.tfinger)); break;
    default: break;
    }
}

DriveControls InputDevices::controls() const {
    // Two keys for one action do not add up, and opposite steering keys cancel: A and D together
    // give 1 - 1 = 0.
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys_[a] || keys_[b] ? 1.0f : 0.0f; };
    DriveControls result{
        .forward = held(SDL_SCANCODE_W, SDL_SCANCODE_UP),
        .reverse = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN),
        .steer = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
        .handbrake = keys_[SDL_SCANCODE_SPACE] ? 1.0f : 0.0f,
    };
    for (SDL_GameController* pad : pads_) {
        auto axis = [&](SDL_GameControllerAxis a) { return stickAxis(SDL_GameControllerGetAxis(pad, a)); };
        auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) ? 1.0f : 0.0f; };
        // Zero means neither or both d-pad directions are down, and then the left stick steers.
        const float dpad = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        // Each axis keeps the value of larger size, whatever its sign: key steering 1 against a
        // stick at -0.4 stays 1. On a tie the earlier device wins, so the keyboard beats a pad,
        // and pads go in list order.
        result = strongest(result, {.forward = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                                    .reverse = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                                    .steer = dpad != 0 ? dpad : axis(SDL_CONTROLLER_AXIS_LEFTX),
                                    .handbrake = button(SDL_CONTROLLER_BUTTON_A)});
    }
    return result;
}

float InputDevices::padTilt() const {
    // stickAxis() returns exactly 0 inside its dead zone, so no pad and a resting pad look the
    // same to the caller.
    return pads_.empty() ? 0 : stickAxis(SDL_GameControllerGetAxis(pads_.front(), SDL_CONTROLLER_AXIS_LEFTX));
}

} // namespace wp

// Reads SDL's keyboard, gamepad and mouse events and state into the front end's controls.
// Gamepads are opened as they are plugged in and closed as they go.
#include "desktop/input_devices.h"

namespace wp {

// Turns SDL events into one pointer's state and the frame's key presses, and polls keyboard and
// gamepads for driving. beginFrame() clears the one-frame flags, handle() then takes the frame's
// events, and the results are read after that. pads_ holds the open gamepads: the constructor and
// plug-in events add to it, removal events take away, and the destructor closes what is left.
InputDevices::InputDevices() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return; // no gamepads: keyboard and mouse still work
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i))
                pads_.push_back(pad);
}

InputDevices::~InputDevices() {
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    // Runs after the pads are closed, as their handles belong to this subsystem, and is skipped if
    // it never started.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputDevices::beginFrame() {
    // The position and `held` stay, because a button kept down sends no further event.
    pointer_.pressed = pointer_.released = false;
    back_ = overlayToggled_ = fullscreenToggled_ = false;
}

void InputDevices::handle(const SDL_Event& e, bool overlayHasPointer) {
    switch (e.type) {
    case SDL_KEYDOWN:
        // Key repeats are dropped, so holding F1 or F11 toggles once instead of flickering.
        if (e.key.repeat)
            break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK)
            back_ = true;
        else if (e.key.keysym.sym == SDLK_F1)
            overlayToggled_ = true;
        else if (e.key.keysym.sym == SDLK_F11 ||
                 ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            fullscreenToggled_ = true;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
            back_ = true;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads_.push_back(pad);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A removal event carries the pad's instance id, while the added event above carries a
        // device index, so the two cannot be compared directly.
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                // The erase invalidates the iterator, so the loop ends here.
                break;
            }
        break;
    case SDL_MOUSEMOTION:
        pointer_.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || overlayHasPointer)
            break;
        // Both start at the press point, but later motion changes only `position`, so a drag can
        // still be traced to where it began.
        pointer_.position = pointer_.pressedAt = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        pointer_.held = pointer_.pressed = true;
        break;
    case SDL_MOUSEBUTTONUP:
        // Only a press that was accepted can be released. A click the overlay took leaves no
        // release, while a drag begun outside it still ends over it.
        if (e.button.button != SDL_BUTTON_LEFT || !pointer_.held)
            break;
        pointer_.position = pointer_.releasedAt = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        pointer_.held = false;
        // `pressed` is not cleared, so a click that starts and ends within one frame shows both
        // flags with `held` false.
        pointer_.released = true;
        break;
    default:
        break;
    }
}

DriveControls InputDevices::controls() const {
    // The array belongs to SDL and must not be freed. It follows the events SDL has pumped, so no
    // key state is kept here.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b] ? 1.0f : 0.0f; };
    DriveControls result{
        .forward = held(SDL_SCANCODE_W, SDL_SCANCODE_UP),
        .reverse = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN),
        .steer = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
        .handbrake = keys[SDL_SCANCODE_SPACE] ? 1.0f : 0.0f,
    };
    for (SDL_GameController* pad : pads_) {
        auto axis = [&](SDL_GameControllerAxis a) { return stickAxis(SDL_GameControllerGetAxis(pad, a)); };
        auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) ? 1.0f : 0.0f; };
        // Left and right together cancel to 0, and the stick is used instead.
        const float dpad = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        // Works axis by axis on size, not sign: a stick at -0.8 beats idle keys, but a held key at
        // 1 beats the stick.
        result = strongest(result, {.forward = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                                    .reverse = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                                    .steer = dpad != 0 ? dpad : axis(SDL_CONTROLLER_AXIS_LEFTX),
                                    .handbrake = button(SDL_CONTROLLER_BUTTON_A)});
    }
    return result;
}

} // namespace wp

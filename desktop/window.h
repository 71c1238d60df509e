// The game window: SDL2 with an OpenGL 3.3 core context and Dear ImGui on top of it.
// Opened once per run; everything drawn needs its context current.
#pragma once

#include "platform/math.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace wp {

class Window {
public:
    // A resizable window of `size` pixels, or null with the reason in `error`.
    static std::unique_ptr<Window> open(const char* title, Vec2 size, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] SDL_Window* sdl() const { return window_; }
    [[nodiscard]] Vec2 size() const;         // in window coordinates (what the mouse reports)
    [[nodiscard]] Vec2 drawableSize() const; // in framebuffer pixels

    void beginFrame(); // starts an ImGui frame
    void endFrame();   // draws ImGui's lists and shows the frame

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool imgui_ = false;
};

} // namespace wp

// The game window: SDL2 with an OpenGL 3.3 core context and Dear ImGui on top of it.
// Opened once per run; everything drawn needs its context current.
#pragma once

#include "platform/image.h"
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
    // Draws ImGui's lists and shows the frame; with `capture`, first reads the finished frame
    // into it (framebuffer pixels, rows top to bottom).
    void endFrame(Texture* capture = nullptr);

private:
    Window() = default;
    void readFrame(Texture& picture) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool imgui_ = false;
};

} // namespace wp

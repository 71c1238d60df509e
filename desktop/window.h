// The game window: SDL2 with an OpenGL 3.3 core context and Dear ImGui on top of it.
// Opened once per run; everything drawn needs its context current.
#pragma once

#include "desktop/window_settings.h"
#include "platform/image.h"
#include "platform/math.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace wp {

class Window {
public:
    // A resizable window as `settings` say, or null with the reason in `error`. Without
    // SDL_VIDEODRIVER it uses only a real display (X11 through DISPLAY, Wayland through
    // WAYLAND_DISPLAY), never an invisible stand-in.
    static std::unique_ptr<Window> open(const char* title, const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] SDL_Window* sdl() const { return window_; }
    [[nodiscard]] Vec2 size() const;         // in window coordinates (what the mouse reports)
    [[nodiscard]] Vec2 drawableSize() const; // in framebuffer pixels

    // Fullscreen on the window's display, or back to the window it was.
    void toggleFullscreen();
    [[nodiscard]] bool fullscreen() const { return settings_.fullscreen; }
    // Notes the size of the window while it is not fullscreen; call on each window event.
    void handle(const SDL_Event& event);
    // What to remember for the next run.
    [[nodiscard]] const WindowSettings& settings() const { return settings_; }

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
    WindowSettings settings_;
};

} // namespace wp

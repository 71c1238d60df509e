// Opens the SDL window and its OpenGL context, and runs Dear ImGui's SDL2 and OpenGL3 backends
// (compiled into Debian's libimgui.a).
#include "desktop/window.h"

#include "desktop/render/gl.h"
#include "desktop/resident_memory.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>

namespace wp {
namespace {

// Brings up SDL video, the window, its OpenGL context and ImGui in that order, and takes them down
// in reverse. open fills a Window step by step, so an early return lets the destructor release
// just what exists by then. A frame is beginFrame, the caller's drawing, then endFrame, which
// renders ImGui's lists, copies the back buffer if asked and swaps. settings_ starts as the
// caller's copy and is kept up to date by handle and toggleFullscreen.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Starts SDL video on a driver that shows a window. SDL on its own would go on to drivers that
// show nothing (offscreen, KMSDRM without a seat) when DISPLAY names no server.
bool startVideo(std::string& error) {
    if (isSet("SDL_VIDEODRIVER")) {
        // A driver named by the user is the only one tried: its failure is reported instead of
        // falling back to the displays below.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        error = SDL_GetError();
        return false;
    }
    std::string tried;
    // X11 goes first when both variables are set, and Wayland still gets its turn if X11 fails.
    // Each failure is added to `tried`, so the final error gives the reason for every display
    // attempted.
    for (const auto& [driver, variable] : {std::pair{"x11", "DISPLAY"}, std::pair{"wayland", "WAYLAND_DISPLAY"}}) {
        if (!isSet(variable))
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        tried +=
            std::string(tried.empty() ? "" : "; ") + variable + "=" + std::getenv(variable) + ": " + SDL_GetError();
    }
    error = tried.empty() ? "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" : tried;
    return false;
}

} // namespace

std::unique_ptr<Window> Window::open(const char* title, const WindowSettings& settings, std::string& error) {
    if (!startVideo(error))
        return nullptr;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBuffer ? 24 : 0);

    // The constructor is private, out of make_unique's reach. From here on the destructor also
    // balances the SDL_InitSubSystem call made in startVideo.
    std::unique_ptr<Window> w(new Window);
    w->settings_ = settings;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (w->window_)
        w->context_ = SDL_GL_CreateContext(w->window_);
    // Covers both failures, since without a window context_ stays null. The error text is copied
    // before the return destroys `w`, whose SDL calls could replace it.
    if (!w->context_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, smallestWindowWidth, smallestWindowHeight);
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(1);
    // The driver's start-up freed what it built on the way.
    releaseIdleMemory();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini in the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set only once both backends are up, as the destructor shuts both down when it is true.
    w->imgui_ = true;
    return w;
}

Window::~Window() {
    // ImGui goes first because its OpenGL backend deletes GL objects, which needs the context
    // still alive.
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::toggleFullscreen() {
    const bool on = !settings_.fullscreen;
    // The flag changes only if SDL reports success, so settings_ keeps matching the real window.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        settings_.fullscreen = on;
}

void Window::handle(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED)
        return;
    // A size reported in fullscreen is the display's and would overwrite the size to return to.
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test covers it.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)
        return;
    settings_.width = event.window.data1;
    settings_.height = event.window.data2;
}

void Window::beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::endFrame(Texture* capture) {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Has to come before the swap, after which the back buffer's contents are undefined.
    if (capture)
        readFrame(*capture);
    SDL_GL_SwapWindow(window_);
}

void Window::readFrame(Texture& picture) const {
    const Vec2 size = drawableSize();
    picture.width = static_cast<int>(size.x);
    picture.height = static_cast<int>(size.y);
    const auto row = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(picture.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so rows are copied in reverse: with height 3, row 0
    // comes from row 2 of bottomUp.
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(bottomUp.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(picture.height - 1 - y)),
                    row, picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 255; // the window is opaque whatever alpha the passes left
}

} // namespace wp

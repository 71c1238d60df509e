// The desktop loop's frame: devices, engine tick, sound, drawing.
#include "desktop/desktop_loop.h"

#include "desktop/debug_overlay.h"
#include "desktop/window.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>

namespace wp {
namespace {

constexpr const char* labelFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr float longestFrame = 0.1f;        // seconds; a stall does not become one huge step
constexpr float shortestFrame = 1 / 120.0f; // seconds; software GL may not wait for the display
constexpr float fixedFrame = 1 / 60.0f;     // seconds per frame of a run of counted frames

} // namespace

DesktopLoop::DesktopLoop(Engine& engine, Window& window)
    : engine_(engine), window_(window), fonts_(labelFontFile), ui_(fonts_) {}

void DesktopLoop::run() {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (;;) {
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        if (dt < shortestFrame) {
            SDL_Delay(static_cast<Uint32>((shortestFrame - dt) * 1000) + 1);
            now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        }
        last = now;
        if (!step(std::min(dt, longestFrame)))
            return;
    }
}

void DesktopLoop::runFrames(int frames, Texture& last) {
    for (int i = 0; i < frames && pollEvents() && !engine_.app().quitRequested(); ++i)
        frame(fixedFrame, i + 1 == frames ? &last : nullptr);
}

bool DesktopLoop::step(float dt) {
    if (!pollEvents() || engine_.app().quitRequested())
        return false;
    frame(dt);
    return !engine_.app().quitRequested();
}

bool DesktopLoop::pollEvents() {
    devices_.beginFrame();
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT)
            open = false;
        devices_.handle(event, ImGui::GetIO().WantCaptureMouse);
        window_.handle(event);
    }
    if (devices_.fullscreenToggled())
        window_.toggleFullscreen();
    return open;
}

void DesktopLoop::frame(float dt, Texture* capture) {
    Input& input = engine_.input();
    input.screenSize = window_.size();
    if (devices_.backPressed())
        input.pressBack();
    applyDriving(input, devices_.controls(), forwardSpeed_);
    if (devices_.overlayToggled())
        overlay_ = !overlay_;
    clickButtons();

    engine_.tick(dt);

    if (const Camera* camera = Camera::main())
        forwardSpeed_ = cameraMotion_.update(camera->gameObject().position(), camera->gameObject().forward(), dt);
    else
        cameraMotion_.forget();
    tones_.play(engine_.audio().take(), engine_.audio().listenerVolume);
    draw(capture);
}

// A click is a press and a release over the same button, as the player saw it last frame.
void DesktopLoop::clickButtons() {
    const PointerState& pointer = devices_.pointer();
    if (pointer.pressed)
        pressedButton_ = buttonAt(shown_, pointer.pressedAt);
    if (pointer.released) {
        Button* button = buttonAt(shown_, pointer.releasedAt);
        if (button && button == pressedButton_.get())
            button->click();
        pressedButton_ = nullptr;
    }
}

void DesktopLoop::draw(Texture* capture) {
    shown_ = buildUiDisplayList(engine_, engine_.input().screenSize);
    ui_.prepare(shown_);
    window_.beginFrame();
    const PointerState& pointer = devices_.pointer();
    const Button* hovered = ImGui::GetIO().WantCaptureMouse ? nullptr : buttonAt(shown_, pointer.position);
    scene_.draw(engine_, window_.drawableSize());
    ui_.draw(shown_, hovered, pointer.held && hovered && hovered == pressedButton_.get());
    if (overlay_)
        drawDebugOverlay(engine_);
    window_.endFrame(capture);
}

} // namespace wp

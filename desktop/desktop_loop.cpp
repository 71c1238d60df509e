// The desktop loop's frame: devices, engine tick, sound, drawing.
#include "desktop/desktop_loop.h"

#include "desktop/render/shader_compiler.h"
#include "desktop/ui/debug_overlay.h"
#include "desktop/ui/hud_renderer.h"
#include "desktop/window.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

// Cut at build time to the characters of the game's texts (desktop/ui/label_font).
constexpr const char* labelFontFile = WP_LABEL_FONT_FILE;
constexpr float longestFrame = 0.1f;        // seconds; a stall does not become one huge step
constexpr float shortestFrame = 1 / 120.0f; // seconds; software GL may not wait for the display
constexpr float fixedFrame = 1 / 60.0f;     // seconds per frame of a run of counted frames

} // namespace

DesktopLoop::DesktopLoop(Engine& engine, Window& window)
    : engine_(engine), window_(window), fonts_(labelFontFile), ui_(fonts_), houseAds_(engine) {
    engine_.app().drawn = true;
    releaseShaderCompiler();  // the renderer's and the UI's programs are built
    idleMemory_.releaseNow(); // what building the renderer, the programs and the fonts left behind
}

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

void DesktopLoop::tickAndDraw(float dt) {
    PartClock clock;
    parts_ = {};
    SDL_PumpEvents();
    engine_.input().screenSize = window_.size();
    parts_.events = clock.lap();
    tick(dt);
    parts_.tick = clock.lap();
    draw(nullptr);
}

void DesktopLoop::redraw(Texture* capture) {
    parts_ = {};
    engine_.input().screenSize = window_.size();
    draw(capture);
}

bool DesktopLoop::pollEvents() {
    devices_.beginFrame();
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT)
            open = false;
        devices_.handle(event, window_.size(), ImGui::GetIO().WantCaptureMouse);
        window_.handle(event);
    }
    if (devices_.fullscreenToggled())
        window_.toggleFullscreen();
    return open;
}

void DesktopLoop::tick(float dt) {
    const double fixedBefore = engine_.time().fixedTime;
    engine_.tick(dt);
    parts_.fixedSteps = static_cast<int>(
        std::lround((engine_.time().fixedTime - fixedBefore) / static_cast<double>(engine_.time().fixedDeltaTime)));
}

void DesktopLoop::frame(float dt, Texture* capture) {
    PartClock clock;
    parts_ = {};
    frameStats_.add(dt);
    Input& input = engine_.input();
    input.screenSize = window_.size();
    // A house ad on screen takes the Back key and the pointer first.
    const bool adTookInput = houseAds_.handleInput(devices_.pointerEvents(), devices_.backPressed(), shown_);
    if (devices_.backPressed() && !adTookInput)
        input.pressBack();
    if (devices_.overlayToggled())
        overlay_ = !overlay_;
    // While the player drives, arrows, Space and pad A drive; otherwise they work the focus.
    driving_ = OnScreenControls::live() != nullptr;
    readControls(driving_);
    if (!adTookInput)
        pressButtons(driving_);
    parts_.events = clock.lap();

    tick(dt);

    if (const Camera* camera = Camera::main())
        forwardSpeed_ = cameraMotion_.update(camera->gameObject().position(), camera->gameObject().forward(), dt);
    else
        cameraMotion_.forget();
    parts_.tick = clock.lap();
    sound_.update(engine_);
    parts_.sound = clock.lap();
    draw(capture);
}

void DesktopLoop::readControls(bool driving) {
    DriveControls held = devices_.controls();
    if (driving) {
        touch_.layout(VehicleController::inputMode, window_.size());
        const float tilt =
            tiltFrom(devices_.padTilt(), devices_.mouseInside(), devices_.mousePosition(), window_.size());
        held = strongest(held, touch_.read(devices_.heldPointers(), tilt));
    }
    applyDriving(engine_.input(), held, forwardSpeed_);
}

// A click is a press and a release of one pointer over the same button, as the player saw it
// last frame. Presses on the on-screen controls are theirs.
void DesktopLoop::pressButtons(bool driving) {
    for (const PointerEvent& e : devices_.pointerEvents()) {
        if (driving && touch_.handle(e))
            continue;
        if (e.kind == PointerEvent::Kind::down) {
            pressedButtons_[e.id] = buttonAt(shown_, e.at);
            continue;
        }
        const auto pressed = pressedButtons_.find(e.id);
        if (pressed == pressedButtons_.end())
            continue;
        Button* button = buttonAt(shown_, e.at);
        const bool same = button && button == pressed->second.get();
        pressedButtons_.erase(pressed);
        if (same)
            button->click();
    }
    if (devices_.pointerMoved())
        focus_.hide();
    if (driving)
        return;
    for (FocusMove move : devices_.focusMoves())
        focus_.move(shown_, move);
    for (int i = 0; i < devices_.focusPresses(); ++i)
        focus_.press(shown_);
}

void DesktopLoop::draw(Texture* capture) {
    PartClock clock;
    shown_ = buildUiDisplayList(engine_, engine_.input().screenSize);
    adsShown_ = houseAds_.overlay(engine_.input().screenSize);
    parts_.uiBuild = clock.lap();
    window_.beginFrame();
    const bool mouseFree = devices_.mouseInside() && !ImGui::GetIO().WantCaptureMouse;
    const Button* hovered = mouseFree ? buttonAt(shown_, devices_.mousePosition()) : nullptr;
    const auto mousePress = pressedButtons_.find(mouseId);
    const bool pressed = hovered && mousePress != pressedButtons_.end() && mousePress->second.get() == hovered;
    scene_.draw(engine_, window_.drawableSize());
    parts_.scene = clock.lap();
    ui_.draw(shown_, hovered, pressed, focus_.focused(shown_), engine_.time().realtimeSinceStartup);
    drawHud(*ImGui::GetBackgroundDrawList(), engine_, fonts_, shown_, driving_ ? &touch_ : nullptr, window_.size());
    ui_.draw(adsShown_, nullptr, false);
    if (overlayDrawer_)
        overlayDrawer_(*ImGui::GetForegroundDrawList(), fonts_, window_.size());
    if (overlay_)
        drawDebugOverlay(engine_, frameStats_, scene_.lastFrame().drawCalls, window_.size());
    parts_.ui = clock.lap();
    idleMemory_.afterFrame(); // a release runs beside the wait for the finished picture
    parts_.housekeeping = clock.lap();
    window_.endFrame(capture);
    parts_.present = clock.lap();
}

} // namespace wp

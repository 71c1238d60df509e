// The desktop loop: events to input, one engine frame of real time, then the 3D pass, the UI
// pass and the debug overlay.
#include "desktop/desktop_app.h"

#include "desktop/debug_overlay.h"
#include "desktop/font_atlas.h"
#include "desktop/input_devices.h"
#include "desktop/scene_renderer.h"
#include "desktop/tone_player.h"
#include "desktop/ui_display_list.h"
#include "desktop/ui_renderer.h"
#include "desktop/window.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/render.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace wp {
namespace {

constexpr const char* labelFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr float longestFrame = 0.1f;    // seconds; a stall does not become one huge step
constexpr float shortestFrame = 1 / 120.0f; // seconds; software GL may not wait for the display
constexpr float fixedFrame = 1 / 60.0f;     // seconds per frame of a run of counted frames

class DesktopLoop {
public:
    DesktopLoop(Engine& engine, Window& window) : engine_(engine), window_(window), fonts_(labelFontFile), ui_(fonts_) {}

    // Counted frames of 1/60 s, as fast as they draw; the last one read back into `last`.
    void runFrames(int frames, Texture& last) {
        for (int i = 0; i < frames && pollEvents() && !engine_.app().quitRequested(); ++i)
            frame(fixedFrame, i + 1 == frames ? &last : nullptr);
    }

    void run() {
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        while (pollEvents() && !engine_.app().quitRequested()) {
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
            if (dt < shortestFrame) {
                SDL_Delay(static_cast<Uint32>((shortestFrame - dt) * 1000) + 1);
                now = SDL_GetPerformanceCounter();
                dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
            }
            last = now;
            frame(std::min(dt, longestFrame));
        }
    }

private:
    // False once the window has been closed.
    bool pollEvents() {
        devices_.beginFrame();
        SDL_Event event;
        bool open = true;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            if (event.type == SDL_QUIT)
                open = false;
            devices_.handle(event, ImGui::GetIO().WantCaptureMouse);
        }
        return open;
    }

    void frame(float dt, Texture* capture = nullptr) {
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
    void clickButtons() {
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

    void draw(Texture* capture) {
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

    Engine& engine_;
    Window& window_;
    SceneRenderer scene_;
    FontAtlas fonts_;
    UiRenderer ui_;
    InputDevices devices_;
    TonePlayer tones_;
    UiDisplayList shown_;
    Ref<Button> pressedButton_;
    ForwardSpeed cameraMotion_;
    float forwardSpeed_ = 0;
    bool overlay_ = false;
};

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && out.good();
}

} // namespace

int playInWindow(Engine& engine, const WindowRun& run) {
    std::string error;
    std::unique_ptr<Window> window = Window::open("wreckpark", {1280, 720}, error);
    if (!window) {
        std::cerr << "wreckpark: cannot open a window: " << error << "\n";
        return 1;
    }
    Texture last;
    {
        DesktopLoop loop(engine, *window);
        if (run.frames > 0)
            loop.runFrames(run.frames, last);
        else
            loop.run();
    }
    window.reset();
    SDL_Quit();
    if (!run.screenshot.empty()) {
        if (last.rgba.empty()) {
            std::cerr << "wreckpark: no screenshot: the game ended before frame " << run.frames << "\n";
            return 1;
        }
        if (!writeFile(run.screenshot, encodePng(last))) {
            std::cerr << "wreckpark: cannot write the screenshot " << run.screenshot.string() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace wp

// The replay view: its own event handling and clock over the desktop loop's drawing.
#include "desktop/replay/replay_view.h"

#include "desktop/desktop_loop.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace wp {
namespace {

// Plays recorded frames through the engine and shows them in a window. A drawn frame reads the
// keys, turns real time into recorded time owed, runs whole recorded frames until that debt is
// paid, then sets the camera and redraws. Pausing or reaching the end stops the ticks but not the
// drawing, so the keys and the camera still answer. playReplayInWindow drives this either for a
// counted number of fixed steps or by the clock until closed, and writes the screenshot after the
// view and the window are gone.
constexpr float longestFrame = 0.1f;
constexpr float fixedFrame = 1 / 60.0f;

struct CameraView {
    const char* name;
    float distance, height;
};
// C steps through these in order and wraps round; the first is the starting view.
constexpr CameraView cameraViews[] = {{"chase", 7, 2.8f}, {"high", 16, 10}, {"overhead", 3, 40}};

// The follow camera above the main camera (the level's driving rig).
VehicleCamera* drivingCamera() {
    // Climbs from the main camera's object to the nearest follow camera. Null when there is no
    // main camera or nothing above it follows, so callers must check.
    Camera* main = Camera::main();
    for (GameObject* o = main ? &main->gameObject() : nullptr; o; o = o->parent())
        if (auto* follow = o->getComponent<VehicleCamera>())
            return follow;
    return nullptr;
}

std::string speedText(float speed) {
    char text[16];
    std::snprintf(text, sizeof text, speed < 1 ? "%.2gx" : "%gx", static_cast<double>(speed));
    return text;
}

class ReplayView {
public:
    ReplayView(Engine& engine, Window& window, ReplaySource source, float speed)
        : engine_(engine), window_(window), loop_(engine, window), source_(std::move(source)) {
        // An exact match is enough because the speed is meant to come from the table; any other
        // value falls back to index 2, which is 1x.
        const auto* found = std::find(std::begin(replaySpeeds), std::end(replaySpeeds), speed);
        speedIndex_ = found == std::end(replaySpeeds) ? 2 : static_cast<int>(found - std::begin(replaySpeeds));
        // The callback keeps `this`, so the view must stay at the address where it was built.
        loop_.setOverlay(
            [this](ImDrawList& out, const FontAtlas& fonts, Vec2 screen) { drawKeys(out, fonts, screen); });
    }

    // One drawn frame of dt real seconds. False once the viewer is done.
    bool frame(float dt, Texture* capture = nullptr) {
        if (!handleEvents())
            return false;
        // Time spent paused is not added to the debt, so resuming does not jump ahead.
        if (!paused_ && !ended_) {
            // At 0.25x a draw of 1/60 s adds 0.0042 s. One recorded frame of 1/60 s then runs and
            // leaves -0.0125, so the next draws run nothing until the debt is above zero again. At
            // 4x the same draw runs about four frames.
            owed_ += dt * replaySpeeds[speedIndex_];
            // Whole recorded frames only: each runs exactly as it was recorded.
            while (!ended_ && owed_ > 0) {
                // next() reports just whether a frame was left, so its length is picked up inside
                // the callback.
                float ran = 0;
                if (!source_.next([&](float frameDt) {
                        ran = frameDt;
                        engine_.tick(frameDt);
                    }))
                    ended_ = true;
                owed_ -= ran;
            }
        }
        // Set after the ticks on every drawn frame, so that the chosen view holds for whichever
        // rig is found by then.
        applyCamera();
        loop_.redraw(capture);
        return true;
    }

private:
    bool handleEvents() {
        SDL_Event event;
        bool open = true;
        // The queue is drained even after a request to close; ImGui and the window see an event
        // before the replay's own keys do.
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            window_.handle(event);
            if (event.type == SDL_QUIT)
                open = false;
            // Held keys are ignored after the first press; otherwise holding Space would flicker
            // between paused and running.
            if (event.type != SDL_KEYDOWN || event.key.repeat)
                continue;
            switch (event.key.keysym.sym) {
            case SDLK_ESCAPE: open = false; break;
            case SDLK_SPACE:
            case SDLK_p: paused_ = !paused_; break;
            case SDLK_LEFT:
            case SDLK_MINUS:
            case SDLK_KP_MINUS: speedIndex_ = std::max(0, speedIndex_ - 1); break;
            case SDLK_RIGHT:
            case SDLK_PLUS:
            // On common layouts plus is the shifted form of this key, so it works without Shift.
            case SDLK_EQUALS:
            case SDLK_KP_PLUS:
                speedIndex_ = std::min(static_cast<int>(std::size(replaySpeeds)) - 1, speedIndex_ + 1);
                break;
            case SDLK_c: switchCamera(); break;
            default: break;
            }
        }
        return open;
    }

    void switchCamera() {
        camera_ = (camera_ + 1) % static_cast<int>(std::size(cameraViews));
        // Distance and height are set before the snap, so that it has the new view's values.
        applyCamera();
        if (VehicleCamera* follow = drivingCamera())
            follow->Snap(); // at once, paused or not
    }

    void applyCamera() {
        VehicleCamera* follow = drivingCamera();
        if (!follow)
            return;
        const CameraView& v = cameraViews[camera_];
        follow->distance = v.distance;
        follow->height = v.height;
    }

    void drawKeys(ImDrawList& out, const FontAtlas& fonts, Vec2 screen) const {
        // A fortieth of the screen's height within limits: 720 gives 18, while 1080 would give 27
        // and is held at 22.
        const float px = std::clamp(screen.y / 40, 13.0f, 22.0f);
        ImFont* font = fonts.labelFont(px);
        // The ending outranks a pause, and a pause outranks the speed.
        std::string state = ended_ ? source_.ending : paused_ ? "paused" : speedText(replaySpeeds[speedIndex_]);
        const std::string top =
            "REPLAY  " + source_.title + "  |  " + state + "  |  camera: " + cameraViews[camera_].name;
        const std::string keys = "Space: pause    Left / Right: speed 0.25x - 4x    C: camera    Esc: close";
        const float pad = px * 0.5f;
        const ImVec2 topSize = font->CalcTextSizeA(px, 10000, 0, top.c_str());
        const ImVec2 keySize = font->CalcTextSizeA(px, 10000, 0, keys.c_str());
        // Wide enough for the longer line, and at least 45% of the screen.
        const float width = std::max({topSize.x + 2 * pad, keySize.x + 2 * pad, screen.x * 0.45f});
        const float height = topSize.y + keySize.y + 3 * pad;
        // At the bottom, over the level's driving help (the replay drives, not the keys).
        const ImVec2 at{(screen.x - width) / 2, screen.y - height - pad};
        out.AddRectFilled(at, {at.x + width, at.y + height}, IM_COL32(12, 16, 24, 235), pad);
        out.AddText(font, px, {at.x + pad, at.y + pad}, IM_COL32(255, 220, 90, 255), top.c_str());
        out.AddText(font, px, {at.x + pad, at.y + 2 * pad + topSize.y}, IM_COL32(235, 240, 255, 255), keys.c_str());
    }

    Engine& engine_;
    Window& window_;
    DesktopLoop loop_;
    ReplaySource source_;
    int speedIndex_ = 2;
    int camera_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    float owed_ = 0; // recorded seconds due to run
};

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // No bytes at all counts as a failure, as does a stream that did not open or write.
    return !bytes.empty() && out.good();
}

} // namespace

int playReplayInWindow(Engine& engine, std::unique_ptr<Window> window, ReplaySource source,
                       const ReplayViewStart& start) {
    Texture last;
    {
        // The inner scope destroys the view, which holds a reference to the window, before the
        // window is reset and SDL shuts down.
        ReplayView view(engine, *window, std::move(source), start.speed);
        if (start.run.frames > 0) {
            // Fixed steps make a counted run independent of the machine's speed. Just the last
            // frame is captured, so leaving early keeps `last` empty.
            for (int i = 0; i < start.run.frames; ++i)
                if (!view.frame(fixedFrame, i + 1 == start.run.frames ? &last : nullptr))
                    break;
        } else {
            const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
            Uint64 previous = SDL_GetPerformanceCounter();
            for (;;) {
                SDL_Delay(1);
                const Uint64 now = SDL_GetPerformanceCounter();
                // The counters are subtracted as integers first, which keeps the small difference
                // exact.
                const float dt = static_cast<float>(static_cast<double>(now - previous) / ticksPerSecond);
                previous = now;
                // After a stall of two seconds only 0.1 s is passed on, so even at 4x no more than
                // 0.4 s of recording falls due at once.
                if (!view.frame(std::min(dt, longestFrame)))
                    break;
            }
        }
    }
    window.reset();
    SDL_Quit();
    if (!start.run.screenshot.empty()) {
        // Also empty after an uncounted run, which captures nothing; a screenshot therefore needs
        // a frame count.
        if (last.rgba.empty()) {
            std::cerr << "wreckpark: no screenshot: the replay view closed before frame " << start.run.frames << "\n";
            return 1;
        }
        if (!writeFile(start.run.screenshot, encodePng(last))) {
            std::cerr << "wreckpark: cannot write the screenshot " << start.run.screenshot.string() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace wp

// The desktop loop: events to input, one engine frame of real time, then the 3D pass, the UI
// pass and the debug overlay. playInWindow runs it; window tests step it frame by frame.
#pragma once

#include "desktop/ads/house_ads.h"
#include "desktop/audio/sound_player.h"
#include "desktop/frame_stats.h"
#include "desktop/input/input_devices.h"
#include "desktop/input/touch_controls.h"
#include "desktop/render/scene_renderer.h"
#include "desktop/resident_memory.h"
#include "desktop/ui/font_atlas.h"
#include "desktop/ui/ui_display_list.h"
#include "desktop/ui/ui_focus.h"
#include "desktop/ui/ui_renderer.h"
#include "platform/ref.h"

#include <cstdint>
#include <functional>
#include <map>

namespace wp {

class Engine;
class Window;

class DesktopLoop {
public:
    DesktopLoop(Engine& engine, Window& window); // the window's OpenGL context must be current
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // Until the window closes or the game quits, at the display's pace.
    void run();
    // Counted frames of 1/60 s, as fast as they draw; the last one read back into `last`.
    void runFrames(int frames, Texture& last);
    // Reads the pending events, then runs and draws one frame of dt seconds. False once the
    // window has been closed or the game has asked to quit.
    bool step(float dt);

    // One frame of dt seconds that reads no devices: the engine's input stays as the caller set
    // it (a driver, a benchmark). Window events are still pumped.
    void tickAndDraw(float dt);

    // Draws the last frame again without running the engine (a paused replay).
    void redraw(Texture* capture = nullptr);
    // Drawn over everything else in every frame (empty: nothing): a replay's keys.
    using Overlay = std::function<void(ImDrawList& out, const FontAtlas& fonts, Vec2 screen)>;
    void setOverlay(Overlay overlay) { overlayDrawer_ = std::move(overlay); }

    // What the 3D pass drew last.
    [[nodiscard]] const SceneRenderer::Stats& sceneStats() const { return scene_.lastFrame(); }

    // Where the last frame's time went.
    [[nodiscard]] const FrameParts& lastParts() const { return parts_; }

    // What the UI pass drew last, and the button the focus ring is on (tests read them).
    [[nodiscard]] const UiDisplayList& shown() const { return shown_; }
    [[nodiscard]] Button* focused() { return focus_.focused(shown_); }

private:
    bool pollEvents();
    void frame(float dt, Texture* capture = nullptr);
    void tick(float dt); // the engine's frame, its fixed steps counted
    void pressButtons(bool driving);
    void readControls(bool driving);
    void draw(Texture* capture);

    Engine& engine_;
    Window& window_;
    SceneRenderer scene_;
    FontAtlas fonts_;
    UiRenderer ui_;
    InputDevices devices_;
    SoundPlayer sound_;
    UiDisplayList shown_;
    UiFocus focus_;
    TouchControls touch_;
    std::map<std::int64_t, Ref<Button>> pressedButtons_; // by pointer: the button it went down on
    HouseAds houseAds_;
    UiDisplayList adsShown_; // the house ads drawn over shown_
    ForwardSpeed cameraMotion_;
    float forwardSpeed_ = 0;
    FrameStats frameStats_;
    FrameParts parts_;
    bool overlay_ = false;
    Overlay overlayDrawer_;
    bool driving_ = false; // the on-screen controls are up: driving keys drive
    IdleMemoryRelease idleMemory_;
};

} // namespace wp

// The game in its window, played without a mouse: with the keyboard only and with a gamepad only
// (an SDL virtual gamepad) from the main menu into a level and back; with fingers
// on a touch screen; and a 21:9 window that shows no parked banner. Run under run_under_xvfb.sh
// like every window test.
#include "desktop/desktop_loop.h"

#include "app/game_session.h"
#include "desktop/desktop_app.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/vehicle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace wp {
namespace {

constexpr float frameTime = 1 / 20.0f; // long frames: the menus' loading waits pass sooner

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        log::setEcho(false);
        std::string error;
        window_ = openGameWindow(dir_.path(), error);
        ASSERT_TRUE(window_) << error;
        GameOptions options;
        options.dataDir = dir_.path();
        options.headless = true; // URLs are recorded, never opened
        engine_ = startGame(options);
        loop_ = std::make_unique<DesktopLoop>(*engine_, *window_);
    }
    void TearDown() override {
        if (pad_)
            SDL_JoystickClose(pad_);
        if (padIndex_ >= 0)
            SDL_JoystickDetachVirtual(padIndex_);
        loop_.reset();
        engine_.reset();
        window_.reset();
        SDL_Quit();
        log::setEcho(true);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(loop_->step(frameTime));
    }
    // Frames until `done`, at most `seconds` of them.
    bool until(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds / frameTime); ++i) {
            if (done())
                return true;
            if (!loop_->step(frameTime))
                return false;
        }
        return done();
    }
    bool reach(const std::string& scene) {
        const bool reached = until([&] { return engine_->activeSceneName() == scene && !engine_->loadPending(); });
        if (!reached)
            ADD_FAILURE() << "on " << engine_->activeSceneName() << " after " << engine_->time().realtimeSinceStartup
                          << " s";
        return reached;
    }
    [[nodiscard]] std::string focused() {
        const Button* b = loop_->focused();
        return b ? b->gameObject().name : "";
    }

    // The keyboard: a key goes down and up, then a frame.
    void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        hold(code, true, mod);
        hold(code, false, mod);
        frames(1);
    }
    void hold(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_->sdl());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    // The gamepad: a virtual one, plugged in; a button goes down and up over two frames.
    void plugInPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        padIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(padIndex_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(padIndex_);
        ASSERT_TRUE(pad_) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(padIndex_));
        frames(2);
    }
    void padButton(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad_, b, SDL_PRESSED);
        frames(1);
        SDL_JoystickSetVirtualButton(pad_, b, SDL_RELEASED);
        frames(1);
    }

    // A finger on the touch screen: down at `at` (window coordinates), or up again.
    void finger(SDL_FingerID id, Vec2 at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / window_->size().x;
        e.tfinger.y = at.y / window_->size().y;
        e.tfinger.pressure = down ? 1.0f : 0.0f;
        SDL_PushEvent(&e);
    }

    // Tab until the focus rests on the button called `name`.
    bool tabTo(const std::string& name) {
        for (int i = 0; i < 40 && focused() != name; ++i)
            key(SDLK_TAB);
        return focused() == name;
    }

    // The d-pad to the button called `name`, as a player finds the way: press toward it on
    // the screen (to its row first, then along the row), watch where the focus goes, and never
    // take a press again that led back to a button already passed.
    bool padTo(const std::string& name) {
        std::map<std::pair<std::string, SDL_GameControllerButton>, std::string> learned; // (from, press) -> to
        std::set<std::string> passed{focused()};
        for (int presses = 0; presses < 40 && focused() != name; ++presses) {
            const std::string from = focused();
            const Vec2 here = middleOf(from), there = middleOf(name);
            const float dx = there.x - here.x, dy = there.y - here.y; // window pixels, y down
            const auto across = dx > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            const auto back = dx > 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            const auto along = dy > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
            const auto away = dy > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
            const bool sameRow = std::abs(dy) < 20;
            const std::vector<SDL_GameControllerButton> order =
                sameRow ? std::vector{across, along, away, back} : std::vector{along, across, back, away};
            const auto press = std::find_if(order.begin(), order.end(), [&](SDL_GameControllerButton b) {
                const auto known = learned.find({from, b});
                return known == learned.end() || !passed.count(known->second);
            });
            if (press == order.end())
                return false; // every press leads back
            padButton(*press);
            learned[{from, *press}] = focused();
            passed.insert(focused());
        }
        return focused() == name;
    }
    Vec2 middleOf(const std::string& name) {
        for (const UiItem& item : loop_->shown().items)
            if (item.kind == UiItem::Kind::highlight && item.button && item.button->gameObject().name == name) {
                const UiRect b = item.quad.bounds();
                return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
            }
        ADD_FAILURE() << "no button " << name << " on " << engine_->activeSceneName();
        return {};
    }

    // The walk from the main menu into a level, a second of driving, and out by the pause panel's
    // Main menu: `show` is the device's first key, `focusOn` moves the focus to a button,
    // `press` and `back` are its press and Back keys, `drive` holds or lets go of the throttle.
    void walk(const std::function<void()>& show, const std::function<bool(const std::string&)>& focusOn,
              const std::function<void()>& press, const std::function<void()>& back,
              const std::function<void(bool)>& drive) {
        ASSERT_TRUE(reach("Main Menu")) << "the splash hands over";
        frames(2);
        const std::pair<const char*, const char*> screens[] = {
            {"PlayButton", "Vehicle Selection"},
            {"NextButton", "Missions"},
            {"Mission0", "Levelselection 1"},
            {"Level1", "Gameplay"},
        };
        for (const auto& [button, scene] : screens) {
            SCOPED_TRACE(button);
            show();
            ASSERT_FALSE(focused().empty()) << "a visible focus on " << engine_->activeSceneName();
            ASSERT_TRUE(focusOn(button)) << "focused: " << focused();
            press();
            ASSERT_TRUE(reach(scene));
        }
        ASSERT_TRUE(
            until([&] { return GameManager::instance && GameManager::instance->Missionpanel->activeInHierarchy(); }));
        show();
        ASSERT_EQ(focused(), "StartButton");
        press();
        ASSERT_TRUE(until([&] { return engine_->time().timeScale == 1; }, 2)) << "driving";
        const VehicleController* car = VehicleController::player();
        ASSERT_TRUE(car);
        drive(true);
        frames(20);
        drive(false);
        EXPECT_GT(car->speed(), 5) << "km/h after a second on the throttle";
        back();
        ASSERT_TRUE(GameManager::instance->Pausedpanel->activeInHierarchy()) << "Back pauses";
        show();
        ASSERT_TRUE(focusOn("MainMenuButton")) << "focused: " << focused();
        press();
        ASSERT_TRUE(reach("Main Menu")) << "through the splash, the first scene of the build order";
    }

    test::TempDir dir_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DesktopLoop> loop_;
    SDL_Joystick* pad_ = nullptr;
    int padIndex_ = -1;
};

TEST_F(WindowPlay, KeyboardOnlyFromTheMainMenuIntoALevelAndBack) {
    walk([&] { key(SDLK_DOWN); }, [&](const std::string& b) { return tabTo(b); }, [&] { key(SDLK_RETURN); },
         [&] { key(SDLK_ESCAPE); }, [&](bool on) { hold(SDLK_UP, on); });
}

TEST_F(WindowPlay, GamepadOnlyFromTheMainMenuIntoALevelAndBack) {
    plugInPad();
    walk([&] { padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, [&](const std::string& b) { return padTo(b); },
         [&] { padButton(SDL_CONTROLLER_BUTTON_A); }, [&] { padButton(SDL_CONTROLLER_BUTTON_B); },
         [&](bool on) { SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, on ? 32767 : 0); });
}

TEST_F(WindowPlay, FingersPressButtonsAndHoldTheOnScreenPedals) {
    LevelManegs::Levelindex = 0;
    engine_->loadScene("Gameplay");
    ASSERT_TRUE(reach("Gameplay"));
    frames(2);
    finger(1, middleOf("StartButton"), true);
    frames(1);
    finger(1, middleOf("StartButton"), false);
    ASSERT_TRUE(until([&] { return engine_->time().timeScale == 1; }, 1)) << "a tap on Start starts the level";
    frames(2);
    const VehicleController* car = VehicleController::player();
    ASSERT_TRUE(car);
    // The gas pedal of the touch-screen buttons, low on the right.
    const Vec2 size = window_->size();
    const float scale = std::min(size.x / 1280, size.y / 720);
    const Vec2 gas{size.x - 100 * scale, size.y - 150 * scale};
    finger(2, gas, true);
    frames(20);
    EXPECT_GT(car->speed(), 5) << "km/h after a second on the pedal";
    EXPECT_FALSE(GameManager::instance->Pausedpanel->activeInHierarchy()) << "the pedal is no button";
    finger(2, gas, false);
    finger(3, middleOf("PauseButton"), true);
    frames(1);
    finger(3, middleOf("PauseButton"), false);
    frames(1);
    EXPECT_TRUE(GameManager::instance->Pausedpanel->activeInHierarchy());
}

TEST_F(WindowPlay, AWideWindowShowsNoParkedBanner) {
    SDL_SetWindowSize(window_->sdl(), 1680, 720); // 21:9
    LevelManegs::Levelindex = 0;
    engine_->loadScene("Gameplay");
    ASSERT_TRUE(reach("Gameplay"));
    GameManager::instance->OnMissionStart();
    frames(5);
    EXPECT_EQ(window_->size().x, 1680);
    const std::string banners[] = {"Enemy wrecked!", "Vehicle lost!", "Mission accomplished!"};
    for (const UiItem& item : loop_->shown().items)
        for (const std::string& b : banners)
            EXPECT_NE(item.text, b) << "a parked banner shows";
}

} // namespace
} // namespace wp

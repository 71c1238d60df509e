// A game in a real window for tests: the whole game started on a fresh data folder, a 1280x720
// window and its desktop loop, the scenario runner to bring the game where a test wants it, and
// checks of a drawn picture against the widget tree.
#pragma once

#include "app/game_options.h"
#include "desktop/desktop_loop.h"
#include "desktop/window.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wp {

class ScenarioRunner;

namespace test {

class WindowTest : public ::testing::Test {
protected:
    WindowTest() : WindowTest(WindowSettings{}) {}
    explicit WindowTest(const WindowSettings& settings); // the window opened with these
    ~WindowTest() override;

    // Runs scenario commands (one a line) as the headless runner would, in this game.
    void play(const std::string& script);
    // Draws `count` frames of 1/60 s in the window and returns the last one.
    Texture frames(int count);
    // Gives the window a new size (window coordinates) and draws a frame at it.
    void resize(Vec2 size);
    // A left click of the mouse at `at` (window coordinates): down in one frame, up in the next.
    void click(Vec2 at);
    // The middle of the button on the object called `name`, as the last frame drew it.
    [[nodiscard]] std::optional<Vec2> buttonCentre(const std::string& name);

    Engine& engine() { return *engine_; }
    DesktopLoop& loop() { return *loop_; }

    TempDir dir_;

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Window> window_;
    std::optional<DesktopLoop> loop_;
    std::unique_ptr<ScenarioRunner> runner_;
};

// A screen rectangle of the 1280x720 picture, in pixels (x0, y0 the top left corner).
struct Rect {
    int x0 = 1280, y0 = 720, x1 = 0, y1 = 0;
};

// The screen rectangle round every shown shape under `object`, seen from the main camera.
[[nodiscard]] Rect projectedRect(GameObject& object);

// The live arena props of the scene (their objects, named after their kinds).
[[nodiscard]] std::vector<GameObject*> liveArenaProps(Engine& engine);

// Pixels inside `r` (clipped to the picture) whose colour differs between `a` and `b` by more
// than `threshold` (sum over red, green and blue), and how many were looked at.
struct Changed {
    int changed = 0, looked = 0;
};
[[nodiscard]] Changed changedPixels(const Texture& a, const Texture& b, Rect r, int threshold);

// 0..255 brightness of a pixel.
[[nodiscard]] float luminance(const Texture& picture, int x, int y);

// Fails unless the picture holds a real scene: brightness that varies and many colours.
void expectNotBlank(const Texture& picture);

// Fails unless every label of the display list that is on screen with a visible text shows
// pixels of its text colour inside its rectangle (its glyphs), standing out from what is round
// them. Returns how many labels were checked.
int expectLabelsDrawn(const Texture& picture, const UiDisplayList& shown);

} // namespace test
} // namespace wp

// The window test fixture and its picture checks.
#include "tests/window/window_fixture.h"

#include "app/game_session.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "content/levels/arena_props.h"
#include "content/scenes/gameplay/gameplay_props.h"
#include "desktop/render/view_math.h"
#include "desktop/window_settings.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <sstream>

namespace wp::test {

// Starts a game on a temporary data folder, opens a window on it and drives both frame by frame,
// so a test can compare the pixels drawn with the widgets and objects meant to be there. Scripts
// and synthetic SDL mouse events change the game, frames() lets the loop act on them and hands
// back a picture, and the free functions measure that picture. If no window opens, the loop and
// runner stay unset, which is why several methods check for them first.
WindowTest::WindowTest(const WindowSettings& settings) {
    log::setEcho(false);
    GameOptions options;
    options.dataDir = dir_.path();
    options.headless = true; // URLs are recorded, never opened
    engine_ = startGame(options);
    std::string error;
    window_ = Window::open("wreckpark window test", settings, error);
    if (!window_) {
        ADD_FAILURE() << "no window: " << error;
        return;
    }
    loop_.emplace(*engine_, *window_);
    runner_ = std::make_unique<ScenarioRunner>(*engine_, std::cout, std::cerr);
    setUpRunner(*runner_);
}

WindowTest::~WindowTest() {
    // The loop was built on references to the engine and the window, so it goes first, and the
    // window must be gone before SDL shuts down. The runner and engine follow as members, in
    // reverse order of declaration.
    loop_.reset();
    window_.reset();
    SDL_Quit();
    log::setEcho(true);
}

void WindowTest::play(const std::string& script) {
    std::istringstream in(script);
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(runner_->run(in, "window test"));
}

Texture WindowTest::frames(int count) {
    // Stays an empty texture when there is no loop.
    Texture last;
    if (loop_)
        loop_->runFrames(count, last);
    return last;
}

void WindowTest::resize(Vec2 size) {
    if (!window_)
        return;
    SDL_SetWindowSize(window_->sdl(), static_cast<int>(size.x), static_cast<int>(size.y));
    // A frame has to run before the size is checked. Sizes should be whole numbers: 800.5 is cut
    // to 800 above and would then fail the exact comparison.
    frames(1);
    EXPECT_EQ(window_->size().x, size.x);
    EXPECT_EQ(window_->size().y, size.y);
}

void WindowTest::click(Vec2 at) {
    const auto x = static_cast<Sint32>(std::lround(at.x));
    const auto y = static_cast<Sint32>(std::lround(at.y));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so the motion fields are cleared before the button fields are filled
    // in.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    frames(1);
    // The event still holds the button and position of the press, so only type and state change.
    // The frame between the two lets the loop see the press on its own.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    frames(1);
}

std::optional<Vec2> WindowTest::buttonCentre(const std::string& name) {
    if (!loop_)
        return std::nullopt;
    for (const UiTarget& t : loop_->shown().targets)
        if (const Button* b = t.button.get(); b && b->gameObject().name == name) {
            const UiRect r = t.quad.bounds();
            return Vec2{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        }
    return std::nullopt;
}

std::vector<GameObject*> liveArenaProps(Engine& engine) {
    std::set<std::string> names;
    for (const content::ArenaPropLook& kind : content::arenaPropKinds())
        names.insert(content::arenaPropObjectName(kind.kind));
    std::vector<GameObject*> props;
    engine.forEachObject([&](GameObject& o) {
        if (names.count(o.name) && o.activeInHierarchy())
            props.push_back(&o);
    });
    return props;
}

Changed changedPixels(const Texture& a, const Texture& b, Rect r, int threshold) {
    Changed c;
    // Clipping to both pictures keeps the indexing in range even if their sizes differ; an
    // inverted or empty rectangle gives looked == 0.
    for (int y = std::max(r.y0, 0); y < std::min({r.y1, a.height, b.height}); ++y)
        for (int x = std::max(r.x0, 0); x < std::min({r.x1, a.width, b.width}); ++x) {
            const std::uint8_t* p = &a.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            const std::uint8_t* q = &b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            // Adds 1 or 0. Alpha is ignored and the limit is strict: differences of 10, 5 and 5 do
            // not count at threshold 20.
            c.changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > threshold;
            ++c.looked;
        }
    return c;
}

Rect projectedRect(GameObject& object) {
    constexpr int width = 1280, height = 720;
    const Camera* camera = Camera::main();
    // Starts inside out (1280..0, 720..0) so the first corner sets every edge. It stays so without
    // a camera or visible mesh, and changedPixels then looks at nothing.
    Rect r;
    if (!camera)
        return r;
    const Mat4 view =
        perspective(camera->fieldOfView, static_cast<float>(width) / height, camera->nearPlane, camera->farPlane) *
        viewMatrix(camera->gameObject());
    object.forEachInTree([&](GameObject& o) {
        const auto* mesh = o.getComponent<MeshRenderer>();
        if (!mesh || !mesh->isActiveAndEnabled())
            return;
        const Mat4 m = view * shownMatrix(o) * translation(mesh->offset);
        // A cylinder has its length in x and uses size.y for both cross axes.
        const Vec3 s =
            mesh->shape == MeshRenderer::Shape::cylinder ? Vec3{mesh->size.x, mesh->size.y, mesh->size.y} : mesh->size;
        // Bits 0, 1 and 2 of the counter pick the x, y and z side: corner 5 (binary 101) is +x,
        // -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec4 c = m * Vec4{(corner & 1 ? 0.5f : -0.5f) * s.x, (corner & 2 ? 0.5f : -0.5f) * s.y,
                                    (corner & 4 ? 0.5f : -0.5f) * s.z, 1};
            // Corners behind or almost at the eye would flip or blow up in the division by w.
            if (c.w <= 0.1f)
                continue;
            // Maps -1..1 to pixels with y turned downwards: 0.5, 0.5 lands at x 960, y 180.
            const float x = (c.x / c.w * 0.5f + 0.5f) * width, y = (0.5f - c.y / c.w * 0.5f) * height;
            r.x0 = std::min(r.x0, static_cast<int>(x));
            r.y0 = std::min(r.y0, static_cast<int>(y));
            r.x1 = std::max(r.x1, static_cast<int>(x) + 1);
            r.y1 = std::max(r.y1, static_cast<int>(y) + 1);
        }
    });
    r.x0 = std::clamp(r.x0, 0, width);
    r.x1 = std::clamp(r.x1, 0, width);
    r.y0 = std::clamp(r.y0, 0, height);
    r.y1 = std::clamp(r.y1, 0, height);
    return r;
}

float luminance(const Texture& p, int x, int y) {
    const std::uint8_t* c =
        &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
    return 0.299f * static_cast<float>(c[0]) + 0.587f * static_cast<float>(c[1]) + 0.114f * static_cast<float>(c[2]);
}

void expectNotBlank(const Texture& picture) {
    // A picture of at least one pixel also keeps n above zero for the divisions below.
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    double sum = 0, squares = 0;
    std::set<int> colours;
    int n = 0;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4) {
            const float l = luminance(picture, x, y);
            sum += l;
            squares += l * l;
            ++n;
            const std::uint8_t* c =
                &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(x)) *
                              4];
            // Keeps five bits a channel so tiny shade differences do not count as new colours:
            // 200, 100, 50 becomes 25, 12, 6, packed as 25990.
            colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
        }
    const double mean = sum / n;
    // Standard deviation, as the root of the mean square less the squared mean.
    EXPECT_GT(std::sqrt(squares / n - mean * mean), 12.0) << "the picture is nearly one brightness";
    EXPECT_GT(colours.size(), 100u) << "the picture has few colours";
}

int expectLabelsDrawn(const Texture& picture, const UiDisplayList& shown) {
    int checked = 0;
    for (const UiItem& item : shown.items) {
        // Faint text blends with its background and would not match its own colour; empty or
        // all-space text has no glyphs.
        if (item.kind != UiItem::Kind::text || item.color.a < 0.5f ||
            item.text.find_first_not_of(' ') == std::string::npos)
            continue;
        const UiRect r = item.quad.bounds();
        const int x0 = std::max(0, static_cast<int>(r.min.x)), x1 = std::min(picture.width, static_cast<int>(r.max.x));
        const int y0 = std::max(0, static_cast<int>(r.min.y)), y1 = std::min(picture.height, static_cast<int>(r.max.y));
        if (x1 - x0 < 4 || y1 - y0 < 4)
            continue; // parked off screen or too small to read
        ++checked;
        int matching = 0;
        float lo = 255, hi = 0;
        const int want[3] = {static_cast<int>(item.color.r * 255), static_cast<int>(item.color.g * 255),
                             static_cast<int>(item.color.b * 255)};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* c =
                    &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                   static_cast<std::size_t>(x)) *
                                  4];
                // The tolerance is summed over three channels, so 20 off in each already misses.
                if (std::abs(c[0] - want[0]) + std::abs(c[1] - want[1]) + std::abs(c[2] - want[2]) < 60)
                    ++matching;
                lo = std::min(lo, luminance(picture, x, y));
                hi = std::max(hi, luminance(picture, x, y));
            }
        EXPECT_GE(matching, 8) << "no pixels of the text colour for \"" << item.text << "\" at (" << x0 << ", " << y0
                               << ")";
        EXPECT_GT(hi - lo, 40) << "\"" << item.text << "\" does not stand out at (" << x0 << ", " << y0 << ")";
    }
    // Zero means nothing was tested, so callers should check the count too.
    return checked;
}

} // namespace wp::test

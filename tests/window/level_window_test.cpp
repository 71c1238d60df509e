// The level scene in a window: while driving (HUD labels drawn where the widget tree has them,
// the vehicle's shadow darker than the lit ground beside it) and once won (the success panel's
// labels over the scene).
#include "tests/window/window_fixture.h"

#include "desktop/render/scene_renderer.h"
#include "desktop/render/view_math.h"
#include "gameplay/game_manager.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <cmath>

namespace wp::test {
namespace {

class LevelWindowTest : public WindowTest {
protected:
    using WindowTest::WindowTest;

    // Where a world point lands in the picture, or nothing when it is behind the camera.
    std::optional<Vec2> onScreen(Vec3 p) {
        const Camera* camera = Camera::main();
        const Mat4 view = perspective(camera->fieldOfView, 1280.0f / 720, camera->nearPlane, camera->farPlane) *
                          viewMatrix(camera->gameObject());
        const Vec4 clip = view * Vec4{p.x, p.y, p.z, 1};
        if (clip.w <= 0.1f)
            return std::nullopt;
        return Vec2{(clip.x / clip.w * 0.5f + 0.5f) * 1280, (0.5f - clip.y / clip.w * 0.5f) * 720};
    }

    // Mean brightness of the ground round the player's vehicle that the camera sees, split into
    // points in the vehicle's shadow (a ray toward the sun meets the vehicle) and points in full
    // sun (the ray meets nothing).
    struct Ground {
        float shadow = 0, lit = 0;
        int shadowed = 0, sunny = 0;
    };
    Ground groundRound(const Texture& picture, const VehicleController& player) {
        PhysicsWorld& world = engine().extension<PhysicsWorld>();
        const Vec3 eye = Camera::main()->gameObject().position();
        const Vec3 sun = normalized(SceneRenderer::towardsSun);
        const Vec3 centre = player.gameObject().position();
        Ground g;
        for (float radius = 0.5f; radius <= 6; radius += 0.25f)
            for (int step = 0; step < 48; ++step) {
                const float angle = static_cast<float>(step) / 48 * 6.2832f;
                const Vec3 p{centre.x + radius * std::cos(angle), 0.01f, centre.z + radius * std::sin(angle)};
                // On open ground that the camera sees.
                const auto down = world.raycast(p + Vec3{0, 1, 0}, p - Vec3{0, 1, 0});
                if (!down || down->collider->attachedRigidBody() || std::abs(down->point.y) > 0.05f)
                    continue;
                if (const auto seen = world.raycast(eye, p + Vec3{0, 0.02f, 0}); seen && seen->fraction < 0.99f)
                    continue;
                const auto pixel = onScreen(p);
                if (!pixel || pixel->x < 2 || pixel->y < 2 || pixel->x > 1277 || pixel->y > 717)
                    continue;
                const auto towardSun = world.raycast(p + Vec3{0, 0.02f, 0}, p + sun * 30);
                float l = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        l += luminance(picture, static_cast<int>(pixel->x) + dx, static_cast<int>(pixel->y) + dy) / 9;
                if (!towardSun) {
                    g.lit += l;
                    ++g.sunny;
                } else if (towardSun->collider->attachedRigidBody() == player.body() &&
                           towardSun->fraction * 30 > 0.4f && radius > 1.5f) {
                    g.shadow += l; // well inside the shadow, not at its soft edge under the body
                    ++g.shadowed;
                }
            }
        if (g.sunny)
            g.lit /= static_cast<float>(g.sunny);
        if (g.shadowed)
            g.shadow /= static_cast<float>(g.shadowed);
        return g;
    }

    // The world is drawn where the camera and the scene say: ground points round the player's
    // vehicle (out to 8 m, seen by the camera and under no widget) and the vehicle's own screen
    // rectangle show something else than the sky's colour, which is all that stays when no
    // shape is drawn. Widgets see-through enough to show the scene do not count as covering it.
    void expectWorldDrawn(const Texture& picture, const VehicleController& player, bool vehicleInView = true) {
        PhysicsWorld& world = engine().extension<PhysicsWorld>();
        const Camera* camera = Camera::main();
        const Vec3 eye = camera->gameObject().position();
        const Color sky = camera->background;
        auto underUi = [&](int x, int y) {
            for (const UiItem& item : loop().shown().items)
                if (item.kind != UiItem::Kind::highlight && item.color.a > 0.8f &&
                    item.quad.contains({static_cast<float>(x), static_cast<float>(y)}))
                    return true;
            return false;
        };
        auto unlikeSky = [&](int x, int y) {
            const std::uint8_t* c =
                &picture.rgba[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
            return std::abs(static_cast<float>(c[0]) - sky.r * 255) + std::abs(static_cast<float>(c[1]) - sky.g * 255) +
                       std::abs(static_cast<float>(c[2]) - sky.b * 255) >
                   30;
        };
        const Vec3 centre = player.gameObject().position();
        int seen = 0, ground = 0;
        for (float radius = 2; radius <= 8; radius += 1)
            for (int step = 0; step < 32; ++step) {
                const float angle = static_cast<float>(step) / 32 * 6.2832f;
                const Vec3 p{centre.x + radius * std::cos(angle), 0.01f, centre.z + radius * std::sin(angle)};
                const auto down = world.raycast(p + Vec3{0, 1, 0}, p - Vec3{0, 1, 0});
                if (!down || down->collider->attachedRigidBody() || std::abs(down->point.y) > 0.05f)
                    continue;
                if (const auto hit = world.raycast(eye, p + Vec3{0, 0.02f, 0}); hit && hit->fraction < 0.99f)
                    continue;
                const auto pixel = onScreen(p);
                if (!pixel || pixel->x < 0 || pixel->y < 0 || pixel->x >= 1280 || pixel->y >= 720)
                    continue;
                const int x = static_cast<int>(pixel->x), y = static_cast<int>(pixel->y);
                if (underUi(x, y))
                    continue;
                ++seen;
                ground += unlikeSky(x, y);
            }
        ASSERT_GE(seen, 10) << "the camera sees ground round the vehicle";
        EXPECT_GT(ground, seen * 9 / 10) << "the ground shows at " << ground << " of " << seen << " points";
        if (!vehicleInView)
            return;
        const Rect r = projectedRect(player.gameObject());
        int inside = 0, body = 0;
        for (int y = r.y0; y < r.y1; y += 2)
            for (int x = r.x0; x < r.x1; x += 2)
                if (!underUi(x, y)) {
                    ++inside;
                    body += unlikeSky(x, y);
                }
        ASSERT_GE(inside, 50) << "the vehicle's rectangle is on screen";
        EXPECT_GT(body, inside * 9 / 10) << "the vehicle shows at " << body << " of " << inside
                                         << " points of its rectangle";
    }
};

TEST_F(LevelWindowTest, WhileDrivingTheHudIsDrawnAndTheVehicleCastsAShadow) {
    engine().app().qualityLevel = 1;
    play("set LevelManegs.Levelindex 0\nscene Gameplay\nautoplay 3\n");
    const Texture picture = frames(4);
    expectNotBlank(picture);
    EXPECT_GE(expectLabelsDrawn(picture, loop().shown()), 3) << "the enemy counter, the countdown, the level name";
    const VehicleController* player = VehicleController::player();
    ASSERT_NE(player, nullptr);
    const Ground g = groundRound(picture, *player);
    ASSERT_GE(g.sunny, 20);
    ASSERT_GE(g.shadowed, 5) << "the camera sees some of the shadow";
    EXPECT_LT(g.shadow, g.lit * 0.8f) << "shadow " << g.shadow << ", lit ground " << g.lit;
    expectWorldDrawn(picture, *player);
}

TEST_F(LevelWindowTest, AtTheLowestQualityThereIsNoShadowButTheSameHud) {
    engine().app().qualityLevel = 0;
    play("set LevelManegs.Levelindex 0\nscene Gameplay\nautoplay 3\n");
    const Texture picture = frames(4);
    expectNotBlank(picture);
    EXPECT_GE(expectLabelsDrawn(picture, loop().shown()), 3);
    const Ground g = groundRound(picture, *VehicleController::player());
    ASSERT_GE(g.shadowed, 5);
    EXPECT_GT(g.shadow, g.lit * 0.9f) << "shadow " << g.shadow << ", lit ground " << g.lit;
    expectWorldDrawn(picture, *VehicleController::player());
}

// Each level keeps only its own programs (looks drawn alike share one, and the shadow and
// smoothing programs go where a level has no use for them) and lets the shader compiler go after
// building them: changing levels back and forth still draws the world, with no GL error. The
// window has no depth buffer, so level 0 draws into a target of its own too.
TEST_F(LevelWindowTest, ChangingTheGraphicsLevelBackAndForthKeepsDrawingTheWorld) {
    engine().app().qualityLevel = 1;
    play("set LevelManegs.Levelindex 0\nscene Gameplay\nautoplay 2\n");
    engine().time().timeScale = 0;
    for (int level : {1, 2, 0, 1, 0, 2, 1}) {
        engine().app().qualityLevel = level;
        const Texture picture = frames(2);
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(loop().sceneStats().quality, level);
        EXPECT_TRUE(loop().sceneStats().offscreen);
        expectWorldDrawn(picture, *VehicleController::player());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The window of a player who left the game at level 0: it has a depth buffer, and level 0 draws
// straight into it.
class LevelInADepthWindowTest : public LevelWindowTest {
protected:
    LevelInADepthWindowTest() : LevelWindowTest(WindowSettings{.depthBuffer = true}) {}
};

TEST_F(LevelInADepthWindowTest, LevelZeroDrawsStraightIntoTheWindow) {
    engine().app().qualityLevel = 0;
    play("set LevelManegs.Levelindex 0\nscene Gameplay\nautoplay 2\n");
    engine().time().timeScale = 0;
    for (int level : {0, 1, 0}) {
        engine().app().qualityLevel = level;
        const Texture picture = frames(2);
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(loop().sceneStats().offscreen, level != 0);
        expectWorldDrawn(picture, *VehicleController::player());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(LevelWindowTest, AWonLevelShowsTheSuccessPanelOverTheScene) {
    engine().app().qualityLevel = 1;
    play("set LevelManegs.Levelindex 0\nscene Gameplay\nautoplay\n");
    const Texture picture = frames(4);
    expectNotBlank(picture);
    const auto* manager = engine().findFirst<GameManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->Sucesspanel.get() && manager->Sucesspanel->activeInHierarchy()) << "the level was won";
    EXPECT_GE(expectLabelsDrawn(picture, loop().shown()), 2) << "the panel's title and its buttons";
    expectWorldDrawn(picture, *VehicleController::player(), false); // the panel stands over the vehicle
}

TEST_F(LevelWindowTest, TheObjectiveLineIsDrawnAtTheTopInLandscapeAndPortrait) {
    play("set LevelManegs.Levelindex 5\nscene Gameplay\ncall GameManager.OnMissionStart\nframe\n");
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{540, 960}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        resize(size);
        const Texture picture = frames(3);
        const UiDisplayList& shown = loop().shown();
        const auto line = std::find_if(shown.items.begin(), shown.items.end(), [](const UiItem& i) {
            return i.kind == UiItem::Kind::text && i.text == "Wreck the enemy car 1 of 3";
        });
        ASSERT_NE(line, shown.items.end());
        const UiRect r = line->quad.bounds();
        EXPECT_GE(r.min.x, 0);
        EXPECT_LE(r.max.x, size.x);
        EXPECT_LT(r.max.y, size.y / 4) << "at the top";
        UiDisplayList lineOnly;
        lineOnly.items.push_back(*line);
        EXPECT_EQ(expectLabelsDrawn(picture, lineOnly), 1);
    }
}

// The arena's props are drawn where the scene has them: with the clock frozen, each prop the
// camera sees near enough to stand out of the haze (its middle not hidden behind something else)
// changes the picture inside its own screen rectangle when it is switched off, and hardly
// anywhere else.
TEST_F(LevelWindowTest, TheArenaPropsAreDrawnWhereTheSceneStandsThem) {
    engine().app().qualityLevel = 1;
    // Level 4 starts in the harbour's south-west, with containers on the left and crates ahead.
    play("set LevelManegs.Levelindex 3\nscene Gameplay\nautoplay 2\n");
    engine().time().timeScale = 0;
    const Texture with = frames(3);
    PhysicsWorld& world = engine().extension<PhysicsWorld>();
    const Vec3 eye = Camera::main()->gameObject().position();
    struct Seen {
        GameObject* prop;
        Rect rect;
    };
    std::vector<Seen> seen;
    const std::vector<GameObject*> props = liveArenaProps(engine());
    for (GameObject* o : props) {
        Rect r = projectedRect(*o);
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, 1280), std::min(r.y1, 720)};
        if (r.x1 - r.x0 < 20 || r.y1 - r.y0 < 20 || length(o->position() - eye) > 70)
            continue; // behind the camera, too small to judge, or far in the haze
        // Its middle seen from the camera: the first thing the ray meets is the prop itself.
        const auto hit = world.raycast(eye, o->position());
        if (hit && !(&hit->collider->gameObject() == o || o->isAncestorOf(hit->collider->gameObject())))
            continue;
        seen.push_back({o, r});
    }
    ASSERT_GE(props.size(), 10u) << "the harbour's props are in the scene";
    ASSERT_GE(seen.size(), 2u) << "the camera sees props from the start of level 4";
    for (GameObject* o : props)
        o->setActive(false);
    const Texture without = frames(3);
    for (GameObject* o : props)
        o->setActive(true);
    for (const Seen& s : seen) {
        const Changed c = changedPixels(with, without, s.rect, 40);
        EXPECT_GT(c.changed, c.looked / 4)
            << s.prop->name << " at (" << s.prop->position().x << ", " << s.prop->position().z << ") changes "
            << c.changed << " of " << c.looked << " pixels of its rectangle";
    }
    // Everywhere else only the props' shadows and the props the check above left out may change.
    std::vector<bool> insideAny(std::size_t{1280} * 720, false);
    for (GameObject* o : props) {
        const Rect r = projectedRect(*o);
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, 720); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, 1280); ++x)
                insideAny[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)] = true;
    }
    int outside = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            outside += !insideAny[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)] &&
                       changedPixels(with, without, {x, y, x + 1, y + 1}, 40).changed;
    EXPECT_LT(outside, 1280 * 720 / 50) << outside << " pixels changed away from every prop";
}

// The screen rectangle of the first live button named `name` under `panel`, as drawn.
std::optional<UiRect> buttonRect(const UiDisplayList& shown, const GameObject& panel, const std::string& name) {
    for (const UiTarget& t : shown.targets)
        if (const Button* b = t.button.get();
            b && b->gameObject().name == name && panel.isAncestorOf(b->gameObject()) && b->isActiveAndEnabled())
            return t.quad.bounds();
    return std::nullopt;
}

TEST_F(LevelWindowTest, AdBlocksKeepAClearGapFromTheOutcomeAndPauseButtons) {
    play("ads fill\nset LevelManegs.Levelindex 0\nscene Gameplay\ncall GameManager.OnMissionStart\n"
         "call GameManager.OnSucessAfter 0\nframe 2\n");
    const auto* manager = engine().findFirst<GameManager>();
    ASSERT_TRUE(manager && manager->Sucesspanel->activeInHierarchy()) << "the level was won";
    auto check = [&](const GameObject& panel, std::initializer_list<const char*> buttons) {
        frames(6); // the ad loads and its block shows
        const UiDisplayList& shown = loop().shown();
        const auto ad = buttonRect(shown, panel, "CallToAction");
        ASSERT_TRUE(ad) << panel.name << ": the ad block is up";
        float adTop = ad->min.y;
        if (const auto icon = buttonRect(shown, panel, "NativeIcon"))
            adTop = std::min(adTop, icon->min.y);
        for (const char* name : buttons) {
            const auto b = buttonRect(shown, panel, name);
            ASSERT_TRUE(b) << panel.name << "/" << name;
            EXPECT_GE(adTop - b->max.y, 60) << panel.name << "/" << name << " sits too close above the ad";
        }
    };
    check(*manager->Sucesspanel, {"NextButton", "RestartButton", "MainMenuButton"});
    play("call GameManager.OnRestart\nframe 3\ncall GameManager.OnMissionStart\nframe\ncall GameManager.OnPause\n");
    const auto* again = engine().findFirst<GameManager>();
    ASSERT_TRUE(again && again->Pausedpanel->activeInHierarchy());
    check(*again->Pausedpanel, {"ResumeButton", "RestartButton", "MainMenuButton"});
}

} // namespace
} // namespace wp::test

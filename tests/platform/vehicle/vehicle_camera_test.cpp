// The follow camera: it settles behind and above the player's vehicle looking at it, swings round
// when the vehicle turns, stays put once disabled, rises over a wall or a vehicle that would hide
// the vehicle and sinks back when it goes, fades the vehicles in front of it, and moves evenly when
// frames come faster than physics steps.
#include "platform/render.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace wp::test {
namespace {

class VehicleCameraTest : public DrivingTest {
public:
    void startWithCamera(const std::function<void(Scene&)>& more = {}) {
        engine.app().drawn = true; // the rig is placed (sight lines, fades) only for a picture
        start([&](Scene& s) {
            ground(s);
            if (more)
                more(s);
            player = car(s, "player", {0, 0.6f, 0});
            player.drive->playerControlled = true;
            GameObject& rig = s.create("rig");
            camera = &rig.addComponent<VehicleCamera>();
            s.create("pivot", &rig);
        });
        frames(1);
    }
    // Distance behind the vehicle (along its heading), height above it, and how straight the rig
    // looks at the vehicle (1: dead on).
    struct View {
        float behind, above, aim;
    };
    View view() const {
        const GameObject& rig = camera->gameObject();
        const Vec3 offset = rig.position() - player.root->position();
        const Vec3 look = normalized(player.root->position() + Vec3{0, camera->lookHeight, 0} - rig.position());
        return {-dot(offset, player.root->forward()), offset.y, dot(rig.forward(), look)};
    }

    Vec3 lookedAt() const { return player.root->position() + Vec3{0, camera->lookHeight, 0}; }
    // Corners of the followed vehicle's chassis that something solid hides from the rig.
    int hiddenCorners() {
        int hidden = 0;
        const Vec3 eye = camera->gameObject().position();
        for (int i = 0; i < 8; ++i) {
            const Vec3 half = player.chassis->size * 0.45f;
            const Vec3 local = player.chassis->gameObject().localPosition() +
                               Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
            hidden += world().raycast(eye, player.root->transformPoint(local), player.body) ? 1 : 0;
        }
        return hidden;
    }

    Car player;
    VehicleCamera* camera = nullptr;
};

TEST_F(VehicleCameraTest, StartsBehindTheVehicleAndFollowsItSmoothly) {
    startWithCamera();
    View v = view();
    EXPECT_NEAR(v.behind, camera->distance, 0.05f); // snapped to its place on the first frame
    EXPECT_NEAR(v.above, camera->height, 0.05f);
    EXPECT_NEAR(v.aim, 1.0f, 1e-4f);

    engine.input().throttle = 1;
    seconds(1);
    // It eases after the vehicle: each frame it moves less than the vehicle does.
    const Vec3 rigBefore = camera->gameObject().position();
    const Vec3 carBefore = player.root->position();
    frames(1);
    EXPECT_LT(length(camera->gameObject().position() - rigBefore), length(player.root->position() - carBefore));
    seconds(2);
    v = view();
    EXPECT_GT(v.behind, camera->distance); // trailing a little at speed
    EXPECT_LT(v.behind, camera->distance + 8);
    EXPECT_NEAR(v.aim, 1.0f, 1e-3f);
    EXPECT_GT(player.root->position().z, 25.0f); // it did drive off
}

TEST_F(VehicleCameraTest, SwingsRoundBehindATurningVehicle) {
    startWithCamera();
    engine.input().throttle = 0.4f;
    engine.input().steering = 1;
    seconds(2);
    engine.input().steering = 0;
    seconds(3); // straight again, on a new heading
    const View v = view();
    EXPECT_GT(std::abs(heading(*player.root)), 45.0f);
    EXPECT_GT(v.behind, camera->distance - 1);
    EXPECT_NEAR(v.aim, 1.0f, 1e-3f);
}

TEST_F(VehicleCameraTest, StaysWhereItIsOnceDisabled) {
    startWithCamera();
    engine.input().throttle = 1;
    seconds(1);
    camera->setEnabled(false);
    const Vec3 held = camera->gameObject().position();
    const Quat turned = camera->gameObject().rotation();
    seconds(2);
    EXPECT_EQ(camera->gameObject().position(), held);
    EXPECT_EQ(camera->gameObject().rotation(), turned);
    camera->setEnabled(true);
    seconds(3);
    EXPECT_GT(camera->gameObject().position().z, held.z + 20);
}

TEST_F(VehicleCameraTest, LeavesTheRigAloneWhileNothingDrawsAndSnapsWhenDrawingStarts) {
    startWithCamera();
    engine.app().drawn = false;
    engine.input().throttle = 1;
    const Vec3 held = camera->gameObject().position();
    seconds(2);
    EXPECT_EQ(camera->gameObject().position(), held);
    engine.app().drawn = true;
    frames(1);
    const View v = view();
    EXPECT_NEAR(v.behind, camera->distance, 0.3f); // at its place at once, not easing in from afar
    EXPECT_NEAR(v.above, camera->height, 0.3f);
    EXPECT_GT(v.aim, 0.99f);
}

TEST_F(VehicleCameraTest, RisesOverAWallBehindTheVehicleAndSinksBackWhenItGoes) {
    // The vehicle backed against a wall taller than the camera's place.
    BoxCollider* wall = nullptr;
    startWithCamera([&](Scene& s) { wall = &box(s, "wall", {0, 2, -2.6f}, {20, 6, 1}); });
    const float reach = std::hypot(camera->distance, camera->height - camera->lookHeight);
    View v = view();
    EXPECT_GT(v.above, 5.0f) << "above the wall's top";
    EXPECT_GT(v.behind, 0.3f) << "still behind the vehicle, looking down on it";
    EXPECT_NEAR(length(camera->gameObject().position() - lookedAt()), reach, 0.05f) << "on its arc, not closer";
    EXPECT_NEAR(v.aim, 1.0f, 1e-4f);
    EXPECT_EQ(hiddenCorners(), 0);
    seconds(1);
    EXPECT_GT(view().above, 5.0f) << "it stays up while the wall is there";
    EXPECT_EQ(hiddenCorners(), 0);

    wall->gameObject().setActive(false);
    frames(2);
    EXPECT_GT(view().above, 4.5f) << "sinks back, no jump";
    seconds(3);
    v = view();
    EXPECT_NEAR(v.behind, camera->distance, 0.05f);
    EXPECT_NEAR(v.above, camera->height, 0.05f);
}

TEST_F(VehicleCameraTest, RisesOverAVehicleBehindAndFadesIt) {
    Car other;
    startWithCamera([&](Scene& s) {
        other = car(s, "other", {0, 0.6f, -4.3f});
        box(s, "bar", {0, 1.9f, 0}, {1, 0.2f, 0.1f}, true, other.root).gameObject().addComponent<MeshRenderer>();
        other.chassis->gameObject().addComponent<MeshRenderer>();
    });
    seconds(0.5f);
    EXPECT_GT(view().above, camera->height + 0.5f) << "up over the vehicle behind";
    EXPECT_EQ(hiddenCorners(), 0);
    other.root->forEachInTree([&](GameObject& o) {
        if (const auto* mesh = o.getComponent<MeshRenderer>()) {
            EXPECT_NEAR(mesh->fade, camera->fadedAlpha, 0.01f) << o.name;
        }
    });
    // Driven off to the side, it comes back as it was.
    other.root->setPosition({15, 0.6f, -5});
    seconds(2);
    other.root->forEachInTree([&](GameObject& o) {
        if (const auto* mesh = o.getComponent<MeshRenderer>()) {
            EXPECT_EQ(mesh->fade, 1.0f) << o.name;
        }
    });
    EXPECT_NEAR(view().above, camera->height, 0.05f);
}

TEST_F(VehicleCameraTest, LeavesAVehicleInFrontShownAndRestoresFadesWhenDisabled) {
    Car ahead, behind;
    startWithCamera([&](Scene& s) {
        ahead = car(s, "ahead", {0, 0.6f, 4.2f}); // nose to nose with the followed vehicle
        behind = car(s, "behind", {0, 0.6f, -4.5f});
        for (Car* c : {&ahead, &behind})
            c->chassis->gameObject().addComponent<MeshRenderer>();
    });
    seconds(0.5f);
    EXPECT_EQ(ahead.chassis->gameObject().getComponent<MeshRenderer>()->fade, 1.0f);
    EXPECT_LT(behind.chassis->gameObject().getComponent<MeshRenderer>()->fade, 0.5f);
    camera->setEnabled(false);
    EXPECT_EQ(behind.chassis->gameObject().getComponent<MeshRenderer>()->fade, 1.0f);
}

TEST_F(VehicleCameraTest, UnderARoofItComesInFrontOfTheSceneryInstead) {
    // A tunnel: walls behind and a roof over the whole arc.
    startWithCamera([&](Scene& s) {
        box(s, "roof", {0, 3.5f, 0}, {20, 0.5f, 40});
        box(s, "wall", {0, 1.5f, -3.5f}, {20, 4, 1});
    });
    const View v = view();
    EXPECT_LT(camera->gameObject().position().y, 3.25f - camera->clearance + 0.05f) << "under the roof";
    EXPECT_LT(v.behind, 3.0f) << "in front of the wall";
    EXPECT_NEAR(v.aim, 1.0f, 1e-4f);
}

TEST_F(VehicleCameraTest, WithNothingDrawnItOnlyFollows) {
    BoxCollider* wall = nullptr;
    startWithCamera([&](Scene& s) { wall = &box(s, "wall", {0, 2, -2.6f}, {20, 6, 1}); });
    engine.app().drawn = false;
    camera->Snap();
    const View v = view();
    EXPECT_NEAR(v.behind, camera->distance, 0.05f);
    EXPECT_NEAR(v.above, camera->height, 0.05f);
}

TEST_F(VehicleCameraTest, KeepsItsPlaceBehindTheShownVehicleBetweenPhysicsSteps) {
    startWithCamera();
    engine.input().throttle = 1;
    seconds(3);
    // Two frames a step: the vehicle is shown half way between steps, and the camera with it.
    Vec3 lastOffset;
    Vec3 lastShown;
    float steadiest = 1e9f, shakiest = 0, travelled = 1e9f;
    for (int i = 0; i < 40; ++i) {
        engine.tick(frameTime / 2);
        const Vec3 shown = player.body->shownPose().position;
        const Vec3 offset = camera->gameObject().position() - shown;
        if (i > 0) {
            const float change = length(offset - lastOffset);
            steadiest = std::min(steadiest, change);
            shakiest = std::max(shakiest, change);
            travelled = std::min(travelled, length(shown - lastShown));
        }
        lastOffset = offset;
        lastShown = shown;
    }
    EXPECT_GT(travelled, 0.05f) << "the vehicle is shown moving every frame";
    EXPECT_LT(shakiest, 0.02f) << "and the camera keeps step with it (least change " << steadiest << ")";
}

} // namespace
} // namespace wp::test

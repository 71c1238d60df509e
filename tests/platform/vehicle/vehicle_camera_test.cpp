// The follow camera: it settles behind and above the player's vehicle looking at it, swings round
// when the vehicle turns, stays put once disabled, comes in front of a wall that would hide the
// vehicle, and moves evenly when frames come faster than physics steps.
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace wp::test {
namespace {

class VehicleCameraTest : public DrivingTest {
public:
    void startWithCamera(const std::function<void(Scene&)>& more = {}) {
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

TEST_F(VehicleCameraTest, ComesInFrontOfAWallBehindTheVehicleAndBackOutWhenItGoes) {
    BoxCollider* wall = nullptr;
    startWithCamera([&](Scene& s) { wall = &box(s, "wall", {0, 2, -3.5f}, {20, 6, 1}); });
    View v = view();
    EXPECT_LT(v.behind, 3.0f - camera->clearance + 0.05f) << "in front of the wall's face at z = -3";
    EXPECT_GT(v.behind, 1.0f);
    EXPECT_NEAR(v.aim, 1.0f, 1e-4f);
    wall->gameObject().setActive(false);
    frames(2);
    EXPECT_LT(view().behind, camera->distance - 0.5f) << "eases back out, no jump";
    seconds(2);
    EXPECT_NEAR(view().behind, camera->distance, 0.05f);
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

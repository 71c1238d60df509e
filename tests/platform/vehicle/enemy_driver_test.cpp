// The enemy driver: reaches and rams a standing target and a moving one, and backs out of a
// dead end.
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace wp::test {
namespace {

class EnemyDriverTest : public DrivingTest {
public:
    // A target with a trigger shell just around it: the enemy has touched it when the shell
    // reports the enemy's chassis.
    GameObject& target(Scene& s, Vec3 position) {
        BoxCollider& block = box(s, "target", position, {2, 2, 2});
        logOn(box(s, "shell", {}, {2.2f, 2.2f, 2.2f}, true, &block.gameObject()).gameObject(), "shell");
        return block.gameObject();
    }
    // Seconds until the first touch, or a negative number when none came within `limit`.
    float timeToTouch(float limit) {
        for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
            frames(1);
            for (const std::string& e : take())
                if (e == "shell enter chassis")
                    return static_cast<float>(frame) / 60;
        }
        return -1;
    }
};

TEST_F(EnemyDriverTest, ReachesAndRamsAStandingTargetOffToTheSide) {
    EnemyDriver* driver = nullptr;
    Car enemy;
    start([&](Scene& s) {
        ground(s);
        GameObject& goal = target(s, {30, 1, 25});
        enemy = car(s, "enemy", {0, 0.6f, 0});
        driver = &enemy.root->addComponent<EnemyDriver>();
        driver->target = &goal;
    });
    const float touched = timeToTouch(12);
    EXPECT_GT(touched, 0.0f);
    EXPECT_GT(enemy.drive->speed(), 10.0f); // still driving into it: a ram, not a stop
}

TEST_F(EnemyDriverTest, ChasesThePlayersVehicleByDefault) {
    Car player;
    Car enemy;
    start([&](Scene& s) {
        ground(s);
        player = car(s, "player", {-20, 0.6f, 30}, 90);
        player.drive->playerControlled = true;
        enemy = car(s, "enemy", {0, 0.6f, 0});
        enemy.root->addComponent<EnemyDriver>().aggression = 1;
        box(s, "sensor", {0, 0.5f, 0}, {2.2f, 1.2f, 4.4f}, true, player.root);
        logOn(*player.root, "player");
    });
    engine.input().throttle = 0.5f; // the player drives across the enemy's path
    float touched = -1;
    for (int frame = 0; frame < 15 * 60 && touched < 0; ++frame) {
        frames(1);
        for (const std::string& e : take())
            if (e == "player enter chassis")
                touched = static_cast<float>(frame) / 60;
    }
    EXPECT_GT(touched, 0.0f);
}

TEST_F(EnemyDriverTest, BacksOutWhenStuckAgainstAWall) {
    EnemyDriver* driver = nullptr;
    Car enemy;
    start([&](Scene& s) {
        ground(s);
        GameObject& goal = target(s, {0, 1, 40});
        box(s, "wall", {0, 2, 6}, {12, 4, 1});
        enemy = car(s, "enemy", {0, 0.6f, 0});
        driver = &enemy.root->addComponent<EnemyDriver>();
        driver->target = &goal;
    });
    bool reversed = false;
    float closestToWall = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        frames(1);
        closestToWall = std::max(closestToWall, enemy.root->position().z);
        if (driver->reversing() && enemy.drive->speed() < -3)
            reversed = true;
    }
    EXPECT_TRUE(reversed);
    EXPECT_GT(closestToWall, 2.5f); // it got to the wall first
}

} // namespace
} // namespace wp::test

// The enemy driver: reaches and rams a standing target and a moving one, takes a standing car in
// the side (never its nose) again and again from wherever it starts, backs out of a dead end, and
// rights itself when flipped.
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

TEST_F(EnemyDriverTest, TakesAStandingCarInTheSideAgainAndAgainWhereverItStarts) {
    struct Start {
        const char* name;
        Vec3 at;
        float heading;
    };
    for (const Start& from : {Start{"in front, facing its nose", {0, 0.6f, 30}, 180},
                              Start{"behind it", {3, 0.6f, -30}, 0}, Start{"beside it", {25, 0.6f, 4}, -90}}) {
        SCOPED_TRACE(from.name);
        Track bench;
        Car enemy;
        bench.start([&](Scene& s) {
            bench.ground(s);
            Car player = bench.car(s, "player", {0, 0.6f, 0});
            player.drive->playerControlled = true; // no input: it stands on its brakes
            // The car's nose, and its doors with half a metre round them, as the game's are.
            bench.logOn(bench.box(s, "nose", {0, 0.5f, 2.55f}, {1.9f, 0.8f, 1.1f}, true, player.root).gameObject(),
                        "nose");
            for (float side : {-1.0f, 1.0f})
                bench.logOn(
                    bench.box(s, "door", {side * 1.15f, 0.6f, 0}, {0.6f, 1.4f, 1.4f}, true, player.root).gameObject(),
                    "door");
            enemy = bench.car(s, "enemy", from.at, from.heading);
            enemy.root->addComponent<EnemyDriver>().aggression = 0.5f;
        });
        int doorHits = 0, noseHits = 0;
        for (int frame = 0; frame < 40 * 60; ++frame) {
            bench.frames(1);
            for (const std::string& e : bench.take()) {
                doorHits += e == "door enter chassis";
                noseHits += e == "nose enter chassis";
            }
        }
        EXPECT_GE(doorHits, 3) << "it comes again after each ram";
        // Rammed round, the car may swing its nose into the way now and then.
        EXPECT_LE(noseHits * 4, doorHits) << noseHits << " nose hits, " << doorHits << " door hits";
    }
}

TEST_F(EnemyDriverTest, RightsItselfWhenFlipped) {
    Car enemy;
    EnemyDriver* driver = nullptr;
    start([&](Scene& s) {
        ground(s);
        GameObject& goal = target(s, {0, 1, 60});
        enemy = car(s, "enemy", {0, 1.5f, 0});
        enemy.root->setLocalRotation(Quat::euler({0, 30, 180})); // on its roof
        driver = &enemy.root->addComponent<EnemyDriver>();
        driver->target = &goal;
    });
    seconds(driver->flippedTime - 0.5f);
    EXPECT_LT(enemy.root->up().y, 0) << "it waits a moment first";
    seconds(1.5f);
    EXPECT_GT(enemy.root->up().y, 0.95f);
    EXPECT_NEAR(heading(*enemy.root), 30, 5) << "facing the way it was heading";
    EXPECT_GT(timeToTouch(15), 0.0f) << "and drives on";
}

} // namespace
} // namespace wp::test

// The wreck sequence: sound at the camera, explosion and wreck copies at the vehicle, parts with
// bodies detached and pushed along the vehicle's up, everything of the wreck gone 5 s later.
#include "tests/gameplay/damage_fixture.h"

namespace wp {
namespace {

using test::DamageTest;

TEST_F(DamageTest, TheWreckAppearsWhereTheVehicleStandsAndFliesApart) {
    openArena();
    level_.manager->OnMissionStart();
    player_->setPosition({5, 1, 7});
    player_->setEulerAngles({0, 0, 90}); // up is now -x
    showDamage_->show_deadcar();

    const AudioEvent& sound = engine_.audio().events().back();
    EXPECT_EQ(sound.kind, AudioEvent::Kind::atPoint);
    EXPECT_EQ(sound.clip.name, "boom");
    EXPECT_EQ(sound.volume, 1.0f);

    GameObject* explosion = engine_.find("Explosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->position(), (Vec3{5, 1, 7}));
    EXPECT_EQ(explosion->rotation(), Quat{});
    GameObject* wreck = engine_.find("Wreck");
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->position(), (Vec3{5, 1, 7}));
    EXPECT_EQ(wreck->rotation(), wreckTemplate_->rotation());

    GameObject* door = engine_.find("Door");
    GameObject* hood = engine_.find("Hood");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(door->parent(), nullptr); // parts with bodies are set free
    EXPECT_EQ(hood->parent(), nullptr);
    EXPECT_EQ(engine_.find("Seat")->parent(), wreck);
    EXPECT_EQ(wreck->childCount(), 2u); // the seat and the inactive spare stay attached

    frames(1);
    // 10000 N along the vehicle's up on 1 kg for one step, plus at most 30 N of random push.
    for (GameObject* part : {door, hood}) {
        const Vec3 v = part->getComponent<RigidBody>()->velocity();
        EXPECT_NEAR(v.x, -10000.0f / 60.0f, 30.0f / 60.0f);
        EXPECT_NEAR(v.y, 15.0f / 60.0f, 15.0f / 60.0f + 1e-3f);
        EXPECT_NEAR(v.z, 0.0f, 10.0f / 60.0f + 1e-3f);
    }

    seconds(4.8f);
    EXPECT_NE(engine_.find("Door"), nullptr);
    seconds(0.3f);
    EXPECT_EQ(engine_.find("Door"), nullptr);
    EXPECT_EQ(engine_.find("Hood"), nullptr);
    EXPECT_EQ(engine_.find("Wreck"), nullptr);
    EXPECT_EQ(engine_.find("Seat"), nullptr);
    EXPECT_NE(engine_.find("Explosion"), nullptr); // left in place
}

TEST_F(DamageTest, MissingTemplatesAreLoggedAndTheRestStillRuns) {
    openArena();
    showDamage_->Explosionfxdummy = nullptr;
    showDamage_->Deadprefab = nullptr;
    showDamage_->show_deadcar();
    EXPECT_TRUE(logged("error: ShowDamageCar.Explosionfxdummy is not set"));
    EXPECT_TRUE(logged("error: ShowDamageCar.Deadprefab is not set"));
    EXPECT_EQ(engine_.audio().events().back().clip.name, "boom");
}

} // namespace
} // namespace wp

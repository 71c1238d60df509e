// An enemy ramming the player's vehicle (push, bar, wreck, failure) and falling into a death
// zone (counted at once, hidden 2 s later).
#include "gameplay/health_bar.h"
#include "platform/tween.h"
#include "tests/gameplay/damage_fixture.h"

namespace wp {
namespace {

using test::DamageTest;

TEST_F(DamageTest, SixRamsTakeThePlayersBarToZeroInSinglePrecision) {
    openArena();
    const std::vector<std::string> expected = {"0.8", "0.6", "0.40000004", "0.20000003", "2.9802322e-08", "0"};
    const Color built = level.health->color;
    for (std::size_t hit = 0; hit < expected.size(); ++hit) {
        SCOPED_TRACE(hit + 1);
        EXPECT_TRUE(hitPart->activeSelf());
        enemyGiver->onTriggerEnter(*playerCollider);
        EXPECT_EQ(fillText(*level.health), expected[hit]);
        EXPECT_EQ(level.health->color, built); // never exactly 0.7 or 0.4 from a full bar
    }
    EXPECT_FALSE(hitPart->activeSelf());
}

TEST_F(DamageTest, TheBarTurnsYellowOnlyAtExactly07) {
    openArena();
    level.health->setFillAmount(0.9f);
    enemyGiver->onTriggerEnter(*playerCollider);
    EXPECT_EQ(level.health->fillAmount(), 0.7f);
    EXPECT_EQ(level.health->color, barYellow);
}

TEST_F(DamageTest, TheLastRamWrecksThePlayerAndFailsTheLevelThreeSecondsLater) {
    openArena();
    level.manager->OnMissionStart();
    level.health->setFillAmount(0.1f);
    GameObject* banner = level.manager->missionFailed.get();
    banner->setLocalPosition({600, 0, 0});

    enemyGiver->onTriggerEnter(*playerCollider);
    EXPECT_EQ(level.health->fillAmount(), 0.0f);
    EXPECT_TRUE(wreckCopy->activeSelf()); // shown, then hidden with its hit part
    EXPECT_FALSE(hitPart->activeSelf());
    EXPECT_TRUE(playerBody->isKinematic);
    EXPECT_NE(engine.find("Wreck"), nullptr); // the wreck sequence ran
    EXPECT_NE(engine.find("Explosion"), nullptr);
    EXPECT_EQ(engine.extension<Tweens>().count(), 2u);

    seconds(1.1f);
    EXPECT_NEAR(banner->localPosition().x, 0.0f, 1e-3f); // slid in
    seconds(1.8f);
    EXPECT_FALSE(level.failed->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level.failed->activeSelf());
    EXPECT_TRUE(logged("info: fail"));
    EXPECT_EQ(sent().back(), "ClickGameFail");
}

TEST_F(DamageTest, ARamPushesThePlayersBodyAlongWorldZ) {
    openArena();
    level.manager->OnMissionStart();
    player->setEulerAngles({0, 90, 0}); // facing +x: the push still goes along world z
    enemyGiver->onTriggerEnter(*playerCollider);
    frames(1);
    const Vec3 v = playerBody->velocity();
    EXPECT_NEAR(v.z, 90000.0f / 1000.0f / 60.0f, 0.05f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    frames(1);
    EXPECT_NEAR(playerBody->velocity().z, v.z, 1e-3f); // one step of force only
}

TEST_F(DamageTest, ADeathZoneCountsTheEnemyAtOnceAndHidesItTwoSecondsLater) {
    openArena();
    level.manager->OnMissionStart();
    enemyGiver->onTriggerEnter(*deathZone);
    EXPECT_EQ(level.enemyCounter->text, "1 / 5");
    seconds(1.9f);
    EXPECT_TRUE(enemy->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(enemy->activeSelf());
    seconds(1.0f);
    EXPECT_TRUE(level.success->activeSelf()); // 3 s after the count
}

TEST_F(DamageTest, EveryEntryIntoADeathZoneCountsAgain) {
    openArena();
    enemyGiver->onTriggerEnter(*deathZone);
    enemyGiver->onTriggerEnter(*deathZone);
    EXPECT_EQ(level.enemyCounter->text, "2 / 5");
}

TEST_F(DamageTest, CollidersOfOtherTagsAreIgnoredAndTheHitTagComesFirst) {
    openArena();
    log::clear();
    enemyGiver->onTriggerEnter(*rival);
    enemyGiver->onTriggerEnter(engine.createObject("Rock").addComponent<BoxCollider>());
    EXPECT_EQ(level.health->fillAmount(), 1.0f);
    EXPECT_EQ(level.enemyCounter->text, "0 / 5");
    EXPECT_TRUE(log::lines().empty());
}

TEST_F(DamageTest, ThroughThePhysicsWorldTheEnemysTriggerMeetsThePlayersCollider) {
    openArena();
    level.manager->OnMissionStart();
    ASSERT_TRUE(enemy->activeSelf()); // shown by its objective
    enemy->setPosition(player->position());
    frames(2);
    EXPECT_EQ(fillText(*level.health), "0.8");
    frames(30); // staying in contact is not another hit
    EXPECT_EQ(fillText(*level.health), "0.8");
}

TEST_F(DamageTest, WithoutAManagerARamIsLoggedNotFatal) {
    openArena();
    level.manager->gameObject().setActive(false);
    engine.destroy(level.manager->gameObject());
    frames(1);
    enemyGiver->onTriggerEnter(*playerCollider);
    EXPECT_TRUE(logged("error: EnemyDamageGiver: the player's health bar (GameManager.health) is not set"));
}

} // namespace
} // namespace wp

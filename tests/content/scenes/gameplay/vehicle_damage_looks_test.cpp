// Damage on the level's vehicles: as a health bar empties, creases show, then smoke, then the
// bonnet and a door come off; an enemy counts from the fill its bar starts with.
#include "content/build_order.h"
#include "content/scenes/gameplay/vehicle_damage_looks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace wp::content {
namespace {

// Runs the Gameplay scene, writes a health bar's fill by hand, ticks one frame and checks which
// damage objects are active. The fixture loads the scene and starts the mission before each test,
// and expectSteps walks one shared table for both the player's vehicle and an enemy. A row pairs a
// share of whole health with the states expected there; panels is true while the bonnet and door
// are still on.
struct Step {
    float left; // share of whole health
    bool dents, smoke, panels;
};
// The last row climbs back to 0.9 after 0.2, so damage must also disappear when health returns.
constexpr Step steps[] = {{1, false, false, true},  {0.8f, false, false, true}, {0.6f, true, false, true},
                          {0.4f, true, true, true}, {0.2f, true, true, false},  {0.9f, false, false, true}};

class VehicleDamageLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        engine_ =
            std::make_unique<Engine>(EngineConfig{.dataDir = data_.path(), .assetsDir = WP_SOURCE_DIR "/content"});
        registerScenes(*engine_);
        engine_->start();
        engine_->loadScene("Gameplay");
        while (engine_->loadPending() || engine_->activeSceneName() != "Gameplay")
            engine_->tick(1.0f / 60);
        GameManager::instance->OnMissionStart();
        engine_->tick(1.0f / 60);
    }
    void TearDown() override {
        engine_.reset();
        log::setEcho(true);
    }

    // Shares are scaled by whole, the fill that counts as full health: with whole at 0.5, the 0.4
    // row sets a fill of 0.2 and still expects the panels on.
    void expectSteps(VehicleDamageLooks& looks, float whole) {
        for (const Step& step : steps) {
            looks.health->setFillAmount(step.left * whole);
            engine_->tick(1.0f / 60);
            EXPECT_EQ(looks.dents->activeSelf(), step.dents) << step.left;
            EXPECT_EQ(looks.smoke->activeSelf(), step.smoke) << step.left;
            EXPECT_EQ(looks.panels->activeSelf(), step.panels) << step.left;
            ASSERT_TRUE(looks.smoke->getComponent<ParticleEmitter>());
        }
    }

    // Declared before engine_, so the directory outlives the engine that uses it.
    test::TempDir data_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(VehicleDamageLooksTest, ThePlayersVehicleShowsTheHealthBarsDamage) {
    VehicleController* player = VehicleController::player();
    ASSERT_TRUE(player);
    VehicleDamageLooks* looks = player->gameObject().getComponentInChildren<VehicleDamageLooks>();
    ASSERT_TRUE(looks);
    EXPECT_EQ(looks->health.get(), GameManager::instance->health.get());
    expectSteps(*looks, 1);
}

TEST_F(VehicleDamageLooksTest, AnEnemyCountsFromTheFillItsBarStartsWith) {
    VehicleDamageLooks* looks = nullptr;
    engine_->forEachObject([&](GameObject& o) {
        if (o.getComponent<EnemyDriver>() && o.activeInHierarchy() && !looks)
            looks = o.getComponent<VehicleDamageLooks>();
    });
    ASSERT_TRUE(looks);
    const float whole = looks->health->fillAmount();
    // With a full bar, scaled and unscaled shares would be equal and the test would prove nothing
    // about the starting fill.
    ASSERT_LT(whole, 1) << "level 1's enemy starts short of a full bar";
    EXPECT_FALSE(looks->dents->activeSelf());
    expectSteps(*looks, whole);
}

} // namespace
} // namespace wp::content

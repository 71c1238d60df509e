// The garage built from the shipped data: the vehicles, their specs and prices as the level scene
// drives them, every button bound to an operation of the screen, and the shown vehicle standing
// on the turning stand with its engine running, carried by it once it has settled.
#include "content/build_order.h"
#include "content/levels/game_data.h"
#include "content/scenes/garage/showroom_turntable.h"
#include "menus/car_selection.h"
#include "platform/android.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace wp::content {
namespace {

// Loads the Vehicle Selection scene in a fresh engine for each test and compares it with the game
// data read from the same content directory. The fixture ticks until the scene is active and keeps
// its CarSelection, whose lists run parallel to the vehicles in the data. Tests then call the
// screen's operations, or write the store or the screen size, and tick so that labels, layout and
// physics catch up before they are checked.
constexpr float frame = 1.0f / 60.0f;

class GarageScene : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        engine_ =
            std::make_unique<Engine>(EngineConfig{.dataDir = data_.path(), .assetsDir = WP_SOURCE_DIR "/content"});
        registerScenes(*engine_);
        // Set before start(), so that code run during startup already meets the accepting host.
        engine_->extension<AndroidInterop>().setHostMode(HostMode::accept);
        engine_->start();
        // Cleared a second time, so the later check for logged errors covers loading the garage
        // and not the engine's own start.
        log::clear();
        engine_->loadScene("Vehicle Selection");
        while (engine_->loadPending() || engine_->activeSceneName() != "Vehicle Selection")
            engine_->tick(frame);
        car_ = engine_->findFirst<CarSelection>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use car_
        // without checking it.
        ASSERT_NE(car_, nullptr);
    }
    void TearDown() override {
        engine_.reset();
        log::setEcho(true);
    }
    void run(float seconds) {
        // The cast drops the fraction, and float rounding in the division can leave the count one
        // frame short: 0.5 s may give 29 steps instead of 30. Checks after a run should not depend
        // on an exact frame.
        for (int i = 0; i < static_cast<int>(seconds / frame); ++i)
            engine_->tick(frame);
    }
    [[nodiscard]] static const GameData& shipped() { return gameData(WP_SOURCE_DIR "/content"); }
    // Yaw in degrees of an object's forward axis.
    static float heading(const GameObject& o) {
        // With x first and z second, 0 degrees points along +z and 90 along +x. The result jumps
        // between 180 and -180, so two headings can't simply be subtracted.
        const Vec3 f = o.forward();
        return std::atan2(f.x, f.z) * radToDeg;
    }

    test::TempDir data_;
    std::unique_ptr<Engine> engine_;
    // Belongs to the loaded scene, so it must not be used once the engine is reset.
    CarSelection* car_ = nullptr;
};

TEST_F(GarageScene, TheVehiclesSpecsAndPricesAreTheOnesTheLevelSceneDrivesWith) {
    const GameData& d = shipped();
    // These two sizes are asserted because the loop below indexes both lists by the data's vehicle
    // count.
    ASSERT_EQ(car_->vehicleList.size(), d.vehicles.size());
    ASSERT_EQ(car_->carspec.size(), d.vehicles.size());
    EXPECT_EQ(car_->Car_Prices.size(), d.vehicles.size());
    EXPECT_EQ(car_->Car_Specs.size(), d.vehicles.size());
    for (std::size_t i = 0; i < d.vehicles.size(); ++i) {
        const Handling& h = d.vehicles[i].handling;
        const CarSpecs& s = car_->carspec[i];
        EXPECT_EQ((std::array{s.accel, s.handling, s.grip, s.brake}),
                  (std::array{h.acceleration, h.handling, h.grip, h.brake}))
            << i;
        const VehicleController* drive = car_->vehicleList[i]->getComponent<VehicleController>();
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(drive->acceleration, h.acceleration);
        EXPECT_FALSE(drive->playerControlled) << "the arrow keys must not drive the showroom vehicle";
    }
    EXPECT_EQ((std::array{car_->Vehicle2Price, car_->Vehicle3Price, car_->Vehicle4Price}),
              (std::array{400, 1200, 2400}));
    for (const log::Line& l : log::lines())
        EXPECT_NE(l.level, log::Level::error) << l.text;
}

TEST_F(GarageScene, EveryButtonCallsAnOperationOfTheScreen) {
    int buttons = 0;
    engine_->forEachObject([&](GameObject& o) {
        if (const Button* b = o.getComponent<Button>()) {
            ++buttons;
            // ASSERT returns from the lambda only: the test is marked failed, but the remaining
            // objects are still visited.
            ASSERT_FALSE(b->onClick.empty()) << o.name;
            for (const Button::Binding& binding : b->onClick) {
                // The screen, or what tells the player that this computer has no videos.
                const bool ends = binding.target && binding.target->classInfo().name() == "DesktopEnds";
                EXPECT_TRUE(binding.target.get() == car_ || (ends && binding.operation == "NoVideos")) << o.name;
                // Operations are looked up by name, so a misspelt binding gives null here instead
                // of a button that does nothing.
                EXPECT_NE(binding.target->classInfo().operation(binding.operation), nullptr)
                    << o.name << ": " << binding.operation;
            }
        }
    });
    EXPECT_EQ(buttons, 9); // back, free coins, both arrows, buy, next, two watch buttons, close
}

TEST_F(GarageScene, TheShownVehicleStaysOnTheTurningStandWithItsEngineRunning) {
    GameObject& vehicle = *car_->vehicleList[0];
    GameObject* stand = engine_->find("Stand");
    ASSERT_NE(stand, nullptr);
    const float standStart = heading(*stand);
    const float vehicleStart = heading(vehicle);
    run(10);
    EXPECT_TRUE(vehicle.getComponent<VehicleController>()->engineRunning());
    EXPECT_EQ(vehicle.getComponent<VehicleController>()->wheelsOnGround(), 4);
    EXPECT_LT(std::hypot(vehicle.position().x, vehicle.position().z), 0.3f) << "it stays in the middle of the stand";
    // Wraps the difference into -180 to 180: from 170 to -170 is -340, which becomes 20. A turn of
    // more than half a circle would read as the shorter way round, which limits how long the run
    // above can be.
    auto turned = [](float from, float to) { return std::remainder(to - from, 360.0f); };
    const float standTurn = turned(standStart, heading(*stand));
    // The absolute value accepts a stand turning either way; the next check makes the vehicle
    // follow in the same direction.
    EXPECT_GT(std::abs(standTurn), 60.0f);
    EXPECT_NEAR(turned(vehicleStart, heading(vehicle)), standTurn, 8.0f) << "it turns with the stand";
    const Turntable* turntable = stand->getComponent<Turntable>();
    ASSERT_NE(turntable, nullptr);
    EXPECT_TRUE(turntable->carries(vehicle)) << "settled, it is carried";
    EXPECT_TRUE(vehicle.getComponent<RigidBody>()->isKinematic);

    // Shown again after browsing, it drops back onto the stand rather than climbing away.
    for (int i = 0; i < 8; ++i) {
        // Eight presses must end on index 0 again, so the list has to wrap and its length has to
        // divide 8; four vehicles go round twice.
        car_->RightFun();
        run(0.5f);
    }
    run(2);
    EXPECT_EQ(car_->activeObjectIdx, 0);
    EXPECT_LT(vehicle.position().y, 1.5f);
    EXPECT_EQ(vehicle.getComponent<VehicleController>()->wheelsOnGround(), 4);
    EXPECT_TRUE(turntable->carries(vehicle)) << "settled again, it is carried again";
}

TEST_F(GarageScene, APriceTagShowsThePriceUntilTheVehicleIsOwned) {
    // Reads the label afresh on each call, so the same lambda serves before and after the
    // purchase.
    auto priceLine = [&](std::size_t i) {
        return car_->Car_Prices[i]->findChild("Price")->getComponent<Label>()->text;
    };
    engine_->tick(frame);
    EXPECT_EQ(priceLine(0), "Owned");
    engine_->store().setInt("TotalEarning", 500);
    // Moves from vehicle 0 to vehicle 1, the one BuyFun then charges for: 500 coins less 400
    // leaves the 100 checked at the end.
    car_->RightFun();
    engine_->tick(frame);
    EXPECT_EQ(priceLine(1), "400 coins");
    car_->BuyFun();
    engine_->tick(frame);
    EXPECT_EQ(priceLine(1), "Owned");
    EXPECT_EQ(engine_->store().getInt("TotalEarning"), 100);
}

TEST_F(GarageScene, APortraitScreenStacksTheBottomRowAndWidensTheView) {
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // A reference to the live component, so it follows later layout changes, while landscape below
    // is a copy of the starting position.
    const RectTransform& next = *car_->playbtn->getComponent<RectTransform>();
    const Vec2 landscape = next.anchoredPosition;
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45);

    engine_->input().screenSize = {1080, 1920};
    engine_->tick(frame);
    EXPECT_FLOAT_EQ(next.anchoredPosition.x, -640) << "centred on a 1280-unit wide portrait canvas";
    EXPECT_GT(camera->fieldOfView, 70);

    // Wide again, though in a new size: the layout must return to its landscape values and not
    // stay stacked.
    engine_->input().screenSize = {2400, 1080};
    engine_->tick(frame);
    EXPECT_EQ(next.anchoredPosition.x, landscape.x);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45);
}

} // namespace
} // namespace wp::content

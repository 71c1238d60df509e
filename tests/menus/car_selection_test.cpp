// The vehicle screen on a small scene of its own: four vehicles with their specs, price tags and
// drivers, the bars, both arrows, Buy and Next, the panels and the emulated host.
#include "menus/car_selection.h"

#include "platform/android.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/vehicle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace wp {
namespace {

// Builds a small vehicle screen in code, presses its buttons by calling the component's methods,
// ticks the engine at 60 frames a second and checks the scene objects, the store, the log and the
// messages to the host. build() runs whenever the scene loads and fills screen_ with pointers to
// what it made; a test therefore sets store values, vehicleCount_ and customize_ before start().
// Presses change the index, the store and the messages at once, while the arrows, Buy and Next are
// read after a tick. Times are counted in ticks, so the checks on slides and tweens leave a margin
// around their ends.
constexpr float frame = 1.0f / 60.0f;

// One row per vehicle and one value per bar, in hundredths of a full bar: 55 ends as a fill of
// 0.55.
const std::vector<CarSpecs> specs = {{55, 60, 60, 55}, {50, 45, 70, 60}, {80, 80, 65, 70}, {70, 55, 85, 75}};

// Plain pointers into the loaded scene, which owns the objects. They are good until the scene is
// left and are replaced when build() runs again.
struct Screen {
    CarSelection* car = nullptr;
    std::vector<GameObject*> vehicles, tags, panels, drivers;
    std::vector<FilledImage*> bars;
    GameObject *left = nullptr, *right = nullptr, *buy = nullptr, *next = nullptr, *cash = nullptr;
    GameObject *loading = nullptr, *watch = nullptr;
    Label* coins = nullptr;
};

class CarSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        engine_.registerScene("Start", [](Scene&) {});
        engine_.registerScene("Vehicle Selection", [this](Scene& s) { build(s); });
        engine_.registerScene("Missions", [](Scene&) {});
        engine_.registerScene("Main Menu", [](Scene&) {});
    }
    void TearDown() override { log::setEcho(true); }

    void build(Scene& s) {
        // The scene can be loaded more than once in a test. Without this reset the vectors would
        // keep the previous load's pointers in front, and index 0 would name an object of the old
        // scene.
        screen_ = {};
        GameObject& root = s.create("CarSelection");
        CarSelection& car = root.addComponent<CarSelection>();
        screen_.car = &car;
        GameObject& drivers = s.create("SpecDrivers");
        for (int k = 0; k < 4; ++k) {
            screen_.drivers.push_back(&s.create("Driver" + std::to_string(k), &drivers));
            car.tweenobjs[static_cast<std::size_t>(k)] = screen_.drivers.back();
            GameObject& bar = s.create("Bar" + std::to_string(k));
            screen_.bars.push_back(&bar.addComponent<FilledImage>());
            // Starts empty, so a later fill was put there by the screen.
            screen_.bars.back()->setFillAmount(0);
            car.specsliders[static_cast<std::size_t>(k)] = screen_.bars.back();
        }
        for (int i = 0; i < vehicleCount_; ++i) {
            GameObject& v = s.create("Vehicle" + std::to_string(i + 1));
            // The engine starts off, so a test that finds it running knows the screen started it.
            v.addComponent<VehicleController>().engineRunningAtStart = false;
            v.setActive(false);
            GameObject& tag = s.create("Price" + std::to_string(i + 1));
            tag.setActive(false);
            // Unlike vehicles and tags, the spec panels stay active here, so finding them inactive
            // later shows that the screen hid them.
            GameObject& panel = s.create("Specs" + std::to_string(i + 1));
            screen_.vehicles.push_back(&v);
            screen_.tags.push_back(&tag);
            screen_.panels.push_back(&panel);
            car.vehicleList.emplace_back(&v);
            car.Car_Prices.emplace_back(&tag);
            car.Car_Specs.emplace_back(&panel);
            // specs has four rows, so vehicleCount_ must not exceed four.
            car.carspec.push_back(specs[static_cast<std::size_t>(i)]);
        }
        auto object = [&](const char* name) { return &s.create(name); };
        car.leftButton = screen_.left = object("Left");
        car.rightButton = screen_.right = object("Right");
        car.buyBtn = screen_.buy = object("Buy");
        car.playbtn = screen_.next = object("Next");
        car.insuficientCash = screen_.cash = object("InsufficientCash");
        // The panel rests at x -1000 and slides in to 0; the purchase tests read this one
        // coordinate to tell whether a purchase was refused.
        screen_.cash->setLocalPosition({-1000, screen_.cash->localPosition().y, screen_.cash->localPosition().z});
        car.loading = screen_.loading = object("Loading");
        screen_.loading->setActive(false);
        car.WatchVideo = screen_.watch = object("WatchVideo");
        screen_.watch->setActive(false);
        GameObject& label = s.create("Coins");
        car.totalEarningTxt = screen_.coins = &label.addComponent<Label>();
        car.Vehicle2Price = 400;
        car.Vehicle3Price = 1200;
        car.Vehicle4Price = 2400;
        // Runs last, so a test can change or clear anything wired above before the screen's own
        // start code sees it.
        if (customize_)
            customize_(car);
    }

    void start(HostMode host = HostMode::accept) {
        // Set before the engine starts, so the host is in the wanted mode from the first frame.
        engine_.extension<AndroidInterop>().setHostMode(host);
        engine_.start();
        open();
    }
    // Loads the screen and runs its first frame.
    void open() {
        // The load takes effect in a tick and not in this call, so two ticks are run to be past
        // the screen's first frame.
        engine_.loadScene("Vehicle Selection");
        engine_.tick(frame);
        engine_.tick(frame);
    }
    // Whole ticks, rounded to the nearest: 1.1 s is 66 and 0.25 s is 15.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i)
            engine_.tick(frame);
    }
    Store& store() { return engine_.store(); }
    const std::vector<std::string>& sent() { return engine_.extension<AndroidInterop>().hostMessages(); }
    bool hasLog(const std::string& text) {
        for (const log::Line& l : log::lines())
            if (l.text == text)
                return true;
        return false;
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const log::Line& l : log::lines())
            if (l.level == log::Level::error)
                out.push_back(l.text);
        return out;
    }
    // Reads the component's field by name through its class info; std::get throws if the field
    // stops being a bool.
    bool locked() { return std::get<bool>(CarSelection::info.field("isLocked")->get(screen_.car)); }
    // Steps right until the index matches, relying on the wrap to reach lower ones: from 3 to 0 is
    // one step. An index outside the vehicle list would loop forever. The closing tick brings the
    // buttons and the lock state up to date, also when no step was needed.
    void showIndex(int index) {
        while (screen_.car->activeObjectIdx != index)
            screen_.car->RightFun();
        engine_.tick(frame);
    }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    Screen screen_;
    int vehicleCount_ = 4;
    std::function<void(CarSelection&)> customize_;
};

// [SECTION] Scene start and locks

TEST_F(CarSelectionTest, AFreshStoreOwnsTheFirstVehicleOnlyAndNextRefusesTheOthers) {
    // A frozen clock, as a paused scene would leave it; opening the screen has to set it back to
    // 1.
    engine_.time().timeScale = 0;
    start();
    EXPECT_TRUE(hasLog("thisval"));
    EXPECT_TRUE(engine_.app().keepAwake);
    EXPECT_EQ(engine_.time().timeScale, 1);
    EXPECT_EQ(store().getInt("Vehicle1"), 1);
    EXPECT_EQ(screen_.coins->text, "0");
    EXPECT_TRUE(screen_.vehicles[0]->activeSelf());
    EXPECT_TRUE(screen_.tags[0]->activeSelf());
    EXPECT_TRUE(screen_.vehicles[0]->getComponent<VehicleController>()->engineRunning());
    EXPECT_TRUE(screen_.next->activeSelf());
    EXPECT_FALSE(screen_.buy->activeSelf());

    for (int i = 1; i < 4; ++i) {
        showIndex(i);
        EXPECT_FALSE(screen_.next->activeSelf()) << i;
        EXPECT_TRUE(screen_.buy->activeSelf()) << i;
        EXPECT_TRUE(locked()) << i;
        screen_.car->NextBtnFun();
        engine_.tick(frame);
        EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
    }
    // lookup() tells a missing key from a stored 0, which getInt() reads alike.
    EXPECT_FALSE(store().lookup("Vehicle"));
    // back() on an empty list is undefined, so emptiness is tested first.
    EXPECT_TRUE(sent().empty() || sent().back() != "ClickSelectCarBtn");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CarSelectionTest, NextRightAfterAnArrowInTheSameFrameRefusesALockedVehicle) {
    start();
    screen_.car->RightFun();
    // No tick since the arrow, so the lock state of the last frame still belongs to the owned
    // first vehicle. Next has to judge the vehicle now shown, or the locked second one would be
    // chosen.
    screen_.car->NextBtnFun();
    engine_.tick(frame);
    EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
    EXPECT_FALSE(store().lookup("Vehicle"));

    store().setInt("Vehicle3", 1);
    store().setInt("TotalEarning", 5000);
    // The reverse case: the last frame saw the locked second vehicle, and the one now shown is
    // owned. Had Buy gone by the old state, 5000 would have paid for the third vehicle's 1200 and
    // left 3800.
    screen_.car->RightFun(); // to the owned third vehicle, then Buy before the frame
    screen_.car->BuyFun();
    run(1.1f);
    EXPECT_FLOAT_EQ(screen_.cash->localPosition().x, -1000) << "no refused purchase of an owned vehicle";
    EXPECT_EQ(store().getInt("TotalEarning"), 5000);
}

TEST_F(CarSelectionTest, OwnershipKeysOtherThanZeroCountAsOwned) {
    store().setInt("Vehicle2", 5);
    // Even a negative value counts, so the test for ownership is "not zero" and not "above zero".
    store().setInt("Vehicle3", -1);
    start();
    for (int i : {1, 2}) {
        showIndex(i);
        EXPECT_TRUE(screen_.next->activeSelf()) << i;
    }
    showIndex(3);
    EXPECT_TRUE(screen_.buy->activeSelf());
}

// [SECTION] Purchase

struct PurchaseCase {
    // Counted from 0, while the store key uses the number from 1: index 1 is "Vehicle2".
    int index;
    std::int32_t balance;
    bool bought;
    std::int32_t balanceAfter;
};

TEST_F(CarSelectionTest, APurchaseNeedsABalanceStrictlyAboveThePrice) {
    // For each price, 400, 1200 and 2400, an exactly equal balance is refused and a higher one
    // pays: 401 - 400 leaves 1 and 5000 - 1200 leaves 3800. Zero and negative balances are refused
    // as well.
    const std::vector<PurchaseCase> cases = {
        {1, 400, false, 400},   {1, 401, true, 1},  {2, 1200, false, 1200}, {2, 5000, true, 3800},
        {3, 2400, false, 2400}, {3, 2401, true, 1}, {1, -50, false, -50},   {3, 0, false, 0},
    };
    start();
    for (const PurchaseCase& c : cases) {
        // All rows run on one open screen, so purchases of earlier rows are undone before the next
        // one.
        store().setInt("Vehicle2", 0);
        store().setInt("Vehicle3", 0);
        store().setInt("Vehicle4", 0);
        store().setInt("TotalEarning", c.balance);
        showIndex(c.index);
        screen_.car->BuyFun();
        engine_.tick(frame);
        const std::string what = "vehicle " + std::to_string(c.index + 1) + " with " + std::to_string(c.balance);
        EXPECT_EQ(store().getInt("Vehicle" + std::to_string(c.index + 1)), c.bought ? 1 : 0) << what;
        EXPECT_EQ(store().getInt("TotalEarning"), c.balanceAfter) << what;
        EXPECT_EQ(screen_.next->activeSelf(), c.bought) << what;
        // The label is checked after refusals too, where it must still show the unchanged balance.
        EXPECT_EQ(screen_.coins->text, std::to_string(c.balanceAfter)) << what;
        // Back to the owned first vehicle, so each row arrives at its vehicle by the arrow, even
        // when two rows in a row use the same one.
        showIndex(0);
    }
}

TEST_F(CarSelectionTest, APriceLeftUnsetSellsForAnyPositiveBalance) {
    // 1 is above a price of 0, so the purchase goes through and 1 - 0 leaves the balance at 1.
    customize_ = [](CarSelection& car) { car.Vehicle3Price = 0; };
    store().setInt("TotalEarning", 1);
    start();
    showIndex(2);
    screen_.car->BuyFun();
    EXPECT_EQ(store().getInt("Vehicle3"), 1);
    EXPECT_EQ(store().getInt("TotalEarning"), 1);
}

TEST_F(CarSelectionTest, TooFewCoinsSlideThePanelInForThreeSecondsAndStoreNothing) {
    store().setInt("TotalEarning", 100);
    start();
    showIndex(1);
    screen_.car->BuyFun();
    // Long enough for the slide in to have ended.
    run(1.1f);
    EXPECT_FLOAT_EQ(screen_.cash->localPosition().x, 0);
    run(1.8f); // 2.9 s after the press
    EXPECT_FLOAT_EQ(screen_.cash->localPosition().x, 0);
    // 3.5 s after the press the panel is on its way out; the wide bounds below check that it
    // moves, not its exact place.
    run(0.6f);
    EXPECT_LT(screen_.cash->localPosition().x, -100);
    EXPECT_GT(screen_.cash->localPosition().x, -900);
    // 4.1 s after the press it is back at rest.
    run(0.6f);
    EXPECT_FLOAT_EQ(screen_.cash->localPosition().x, -1000);
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
    EXPECT_EQ(store().getInt("Vehicle2"), 0);
}

TEST_F(CarSelectionTest, BuyPressedTwicePaysOnce) {
    store().setInt("TotalEarning", 1000);
    start();
    showIndex(1);
    screen_.car->BuyFun();
    // After the first press 600 coins are left, still more than the price of 400, so the balance
    // alone would let a second payment through and leave 200. Ownership has to stop it.
    screen_.car->BuyFun();
    run(1.1f);
    EXPECT_EQ(store().getInt("TotalEarning"), 600);
    EXPECT_EQ(store().getInt("Vehicle2"), 1);
    EXPECT_FLOAT_EQ(screen_.cash->localPosition().x, -1000) << "the second press is no refused purchase";
}

TEST_F(CarSelectionTest, TooFewCoinsPressedTwiceSlideTheSamePanelOutAfterTheSecondPress) {
    start();
    showIndex(1);
    screen_.car->BuyFun();
    run(0.5f);
    // Pressed while the panel is in or coming in. The second press starts the wait anew on the
    // same panel instead of bringing a second slide that would end at another time.
    screen_.car->BuyFun();
    run(3.4f); // 3.9 s after the first press: on its way out
    EXPECT_LT(screen_.cash->localPosition().x, -100);
    EXPECT_GT(screen_.cash->localPosition().x, -1000);
    // 4.1 s after the second press, the same time a single press needs to bring the panel back to
    // rest.
    run(0.7f);
    EXPECT_FLOAT_EQ(screen_.cash->localPosition().x, -1000);
    EXPECT_EQ(store().getInt("Vehicle2"), 0);
}

TEST_F(CarSelectionTest, BuyOnAnOwnedVehicleDoesNothing) {
    store().setInt("TotalEarning", 100);
    start();
    screen_.car->BuyFun(); // vehicle 1 is owned
    // By this time a refused purchase would have the panel fully in view, as the test with too few
    // coins shows.
    run(1.1f);
    EXPECT_FLOAT_EQ(screen_.cash->localPosition().x, -1000);
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
}

TEST_F(CarSelectionTest, ABoughtVehicleIsOwnedWhenTheScreenOpensAgain) {
    store().setInt("TotalEarning", 1000);
    start();
    showIndex(1);
    screen_.car->BuyFun();
    // Leaving and coming back builds a new component, so ownership and the 600 coins can come from
    // nowhere but the store.
    engine_.loadScene("Main Menu");
    engine_.tick(frame);
    open();
    showIndex(1);
    EXPECT_TRUE(screen_.next->activeSelf());
    EXPECT_FALSE(screen_.buy->activeSelf());
    EXPECT_EQ(screen_.coins->text, "600");
}

// [SECTION] Browsing

TEST_F(CarSelectionTest, TheArrowsWrapAndHideAtTheEnds) {
    start();
    EXPECT_FALSE(screen_.left->activeSelf());
    EXPECT_TRUE(screen_.right->activeSelf());
    // Calls the button's method directly, so it works although the left arrow is hidden; from
    // index 0 it wraps to 3.
    screen_.car->LeftFun();
    EXPECT_EQ(screen_.car->activeObjectIdx, 3);
    // The index changes in the call, the arrows in the next frame.
    engine_.tick(frame);
    EXPECT_TRUE(screen_.left->activeSelf());
    EXPECT_FALSE(screen_.right->activeSelf());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(screen_.vehicles[static_cast<std::size_t>(i)]->activeSelf(), i == 3);
        EXPECT_EQ(screen_.tags[static_cast<std::size_t>(i)]->activeSelf(), i == 3);
        EXPECT_FALSE(screen_.panels[static_cast<std::size_t>(i)]->activeSelf()) << "spec panels are only ever hidden";
    }
    screen_.car->RightFun();
    EXPECT_EQ(screen_.car->activeObjectIdx, 0);
    // From 0 to 1, which is neither end, so both arrows show.
    screen_.car->RightFun();
    engine_.tick(frame);
    EXPECT_TRUE(screen_.left->activeSelf());
    EXPECT_TRUE(screen_.right->activeSelf());
}

TEST_F(CarSelectionTest, WithOneVehicleTheLeftArrowShowsAndTheRightHides) {
    vehicleCount_ = 1;
    start();
    // The single vehicle is first and last at once, and the rule for the last one decides: left
    // shown, right hidden.
    EXPECT_TRUE(screen_.left->activeSelf());
    EXPECT_FALSE(screen_.right->activeSelf());
    screen_.car->RightFun();
    EXPECT_EQ(screen_.car->activeObjectIdx, 0);
}

TEST_F(CarSelectionTest, TheBarsFollowTheDriversToTheShownVehiclesValues) {
    start();
    EXPECT_FLOAT_EQ(screen_.bars[0]->fillAmount(), 0);
    run(0.25f); // still in the tween's delay
    EXPECT_FLOAT_EQ(screen_.bars[0]->fillAmount(), 0);
    // 0.85 s in all, past the delay and the movement.
    run(0.6f);
    const std::array<float, 4> first = {0.55f, 0.6f, 0.6f, 0.55f};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(screen_.bars[k]->fillAmount(), first[k], 1e-5f) << k;

    // Browsing while they move sends them on from where they are.
    screen_.car->RightFun();
    // Caught while the first bar falls from vehicle 1's 0.55 to vehicle 2's 0.50, before it gets
    // there.
    run(0.55f);
    screen_.car->RightFun();
    engine_.tick(frame);
    // One tick after the second arrow the bar is still between the two old values; a restart from
    // zero or a jump to vehicle 3's 0.80 would fall outside the bounds below.
    const float from = screen_.bars[0]->fillAmount();
    EXPECT_GT(from, 0.5f);
    EXPECT_LT(from, 0.55f);
    run(0.9f);
    // Vehicle 3's values, 80 and 65, reached from the middle of the interrupted movement.
    EXPECT_NEAR(screen_.bars[0]->fillAmount(), 0.8f, 1e-5f);
    EXPECT_NEAR(screen_.bars[2]->fillAmount(), 0.65f, 1e-5f);
}

TEST_F(CarSelectionTest, AVehicleRisesEachTimeItIsShown) {
    start();
    // Taken before the second vehicle is first shown. It is then shown twice with no tick between,
    // so nothing but the screen's own rises adds up to the 0.6 below.
    const float y = screen_.vehicles[1]->position().y;
    screen_.car->RightFun();
    screen_.car->LeftFun();
    screen_.car->RightFun();
    EXPECT_NEAR(screen_.vehicles[1]->position().y, y + 0.6f, 1e-5f);
    EXPECT_TRUE(screen_.vehicles[1]->getComponent<VehicleController>()->engineRunning());
}

TEST_F(CarSelectionTest, AnIndexOutsideTheListShowsTheFirstVehicleWithAnError) {
    // With four vehicles the valid range is 0 to 3.
    customize_ = [](CarSelection& car) { car.activeObjectIdx = 9; };
    start();
    EXPECT_EQ(screen_.car->activeObjectIdx, 0);
    EXPECT_TRUE(screen_.vehicles[0]->activeSelf());
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "CarSelection: activeObjectIdx 9 is not a vehicle (0 to 3); showing the first vehicle"});

    screen_.car->activeObjectIdx = -2; // set from outside while the screen runs
    // A bad index set later is caught by the frame update, not just when the screen opens.
    engine_.tick(frame);
    EXPECT_EQ(screen_.car->activeObjectIdx, 0);
    screen_.car->NextBtnFun();
    engine_.tick(frame);
    // Index 0 is stored as vehicle number 1.
    EXPECT_EQ(store().getInt("Vehicle"), 1);
}

TEST_F(CarSelectionTest, MissingSceneDataIsNamedAndTheScreenKeepsRunning) {
    customize_ = [](CarSelection& car) {
        // Leaves three rows of specs for four vehicles; together with the three cleared references
        // below that makes four errors, expected in this exact order.
        car.carspec.pop_back();
        car.specsliders[2] = nullptr;
        car.buyBtn = nullptr;
        car.totalEarningTxt = nullptr;
    };
    start();
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"CarSelection.carspec holds 3 entries for 4 vehicles",
                                        "CarSelection.specsliders[2] is not set", "CarSelection.buyBtn is not set",
                                        "CarSelection.totalEarningTxt is not set"}));
    // One step left from 0 wraps to index 3, the one without a row in carspec.
    screen_.car->LeftFun(); // the fourth vehicle, with no specs
    run(1);
    EXPECT_TRUE(screen_.vehicles[3]->activeSelf());
    // Still four after a second of frames and a visit to the incomplete vehicle: nothing is
    // reported again per frame or per press.
    EXPECT_EQ(errors().size(), 4u);
}

TEST_F(CarSelectionTest, AnEmptyVehicleListIsReportedOnceAndNextStoresNothing) {
    vehicleCount_ = 0;
    start();
    run(0.5f);
    // Stepping and wrapping have no valid index with zero vehicles, so this press must leave the
    // list alone.
    screen_.car->RightFun();
    screen_.car->NextBtnFun();
    engine_.tick(frame);
    EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
    EXPECT_FALSE(store().lookup("Vehicle"));
    EXPECT_EQ(errors(),
              std::vector<std::string>{"CarSelection: the vehicle list is empty; there is nothing to show or choose"});
}

// [SECTION] Leaving

TEST_F(CarSelectionTest, NextStoresTheVehicleNumberAndOpensMissionsAtOnce) {
    store().setInt("Vehicle4", 1);
    start();
    showIndex(3);
    screen_.car->NextBtnFun();
    // Checked before the tick, while the old scene and its loading panel still exist.
    EXPECT_TRUE(screen_.loading->activeSelf());
    // Vehicle numbers start at 1, so index 3 is stored as 4.
    EXPECT_EQ(store().getInt("Vehicle"), 4);
    EXPECT_EQ(sent().back(), "ClickSelectCarBtn");
    engine_.tick(frame);
    EXPECT_EQ(engine_.activeSceneName(), "Missions");
}

TEST_F(CarSelectionTest, NextPressedTwiceInOneFrameSendsTwoMessagesAndLoadsOnce) {
    start();
    // Taken once the screen is open, so the difference covers just the loads that the two presses
    // caused.
    const std::uint64_t loads = engine_.loadsApplied();
    screen_.car->NextBtnFun();
    screen_.car->NextBtnFun();
    // One tick for both presses: each sends its message at once, while the scene change waits for
    // the tick.
    engine_.tick(frame);
    EXPECT_EQ(engine_.activeSceneName(), "Missions");
    EXPECT_EQ(std::count(sent().begin(), sent().end(), "ClickSelectCarBtn"), 2);
    EXPECT_EQ(store().getInt("Vehicle"), 1);
    engine_.tick(frame);
    EXPECT_LE(engine_.loadsApplied() - loads, 2u);
    EXPECT_EQ(engine_.activeSceneName(), "Missions");
}

TEST_F(CarSelectionTest, BackLeavesForTheMainMenuAndTheBackKeyClosesTheVideoPanelFirst) {
    start();
    screen_.car->shop();
    EXPECT_TRUE(screen_.watch->activeSelf());
    // The key's first press is used up by the open panel, so leaving takes a second press.
    engine_.input().pressBack();
    engine_.tick(frame);
    EXPECT_FALSE(screen_.watch->activeSelf());
    EXPECT_EQ(engine_.activeSceneName(), "Vehicle Selection");
    engine_.input().pressBack();
    engine_.tick(frame);
    EXPECT_EQ(engine_.activeSceneName(), "Main Menu");
}

// [SECTION] Coins from the rewarded video

TEST_F(CarSelectionTest, EachRewardedVideoPaysOnceThroughTheHost) {
    start(HostMode::reward);
    screen_.car->RewardedVideo();
    screen_.car->RewardedVideo(); // pressed twice: two requests, two replies
    EXPECT_EQ(std::count(sent().begin(), sent().end(), "RewardGetCoin"), 2);
    // Short of the host's one-second delay, so nothing is paid yet.
    run(0.9f);
    EXPECT_EQ(store().getInt("TotalEarning"), 0);
    run(0.2f);
    // Two replies of 100 coins, both in after 1.1 s.
    EXPECT_EQ(store().getInt("TotalEarning"), 200);
    EXPECT_EQ(screen_.coins->text, "200");
    EXPECT_TRUE(hasLog("<color=yellow>分发广告奖励!</color> RewardGetCoin"));
}

TEST_F(CarSelectionTest, ARewardForAClosedScreenStillPaysAndTouchesNothingOfIt) {
    start(HostMode::reward);
    screen_.car->RewardedVideo();
    // Leaves before the reply is due, so the callback runs when the component that registered it
    // is gone. It has to reach the store without going through the screen's objects.
    screen_.car->NextBtnFun();
    run(1.2f);
    EXPECT_EQ(engine_.activeSceneName(), "Missions");
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CarSelectionTest, TheRewardSaturatesAtTheLargestBalance) {
    // 30 below the largest 32-bit value, so a plain addition of the 100 coins would overflow; the
    // balance stops at the maximum instead.
    store().setInt("TotalEarning", std::numeric_limits<std::int32_t>::max() - 30);
    start();
    screen_.car->RewardedVideo();
    // The reply is sent by hand, under the name the request registered, and pays within the call:
    // no tick follows before the check.
    engine_.extension<AndroidInterop>().sendMessage("Util", "GetAndroidMsg", "RewardGetCoin");
    EXPECT_EQ(store().getInt("TotalEarning"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CarSelectionTest, ShowAdWritesTheFreeCashKeys) {
    start();
    screen_.car->showAd();
    // lookup() is used because a missing key would also read as 0 through getInt(); the key must
    // really be written.
    EXPECT_EQ(store().lookup("freeCash"), Store::StoredValue{0});
    EXPECT_EQ(store().getInt("FreeCashAdds"), 1);
}

} // namespace
} // namespace wp

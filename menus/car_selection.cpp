// The vehicle screen: showing a vehicle, the per-frame bars, coin label, arrows and locks, the
// purchase, the rewarded video and leaving the screen.
// Depends on the progress store, the tweens, the vehicle kit and the host bridge.
#include "menus/car_selection.h"

#include "hostbridge/send_msg_android_util.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/vehicle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace wp {

// Runs the vehicle screen, where one vehicle of the garage is shown at a time and the player
// browses, buys, earns coins or moves on. activeObjectIdx ties the parts together: the arrow
// handlers change it, hide everything and then show the vehicle it names. Balance and ownership
// are read from the progress store, and update() derives the coin label, arrows and lock from them
// each frame. isLocked is therefore a cached answer, and the Buy and Next handlers recompute it
// before they rely on it.
const ClassInfo CarSelection::info{
    "CarSelection",
    {WP_OP(LeftFun), WP_OP(RightFun), WP_OP(BuyFun), WP_OP(NextBtnFun), WP_OP(RewardedVideo), WP_OP(showAd),
     WP_OP(RateUs), WP_OP(MoreApps), WP_OP(shop), WP_OP(Nowatchvideo), WP_OP(BackFun)},
    {WP_FIELD(activeObjectIdx), WP_FIELD(isLocked), WP_FIELD(leftButton), WP_FIELD(rightButton), WP_FIELD(buyBtn),
     WP_FIELD(playbtn), WP_FIELD(insuficientCash), WP_FIELD(totalEarningTxt), WP_FIELD(loading), WP_FIELD(WatchVideo),
     WP_FIELD(Vehicle2Price), WP_FIELD(Vehicle3Price), WP_FIELD(Vehicle4Price)}};

namespace {

constexpr float raiseOnShow = 0.3f; // metres a vehicle is lifted each time it is shown

// A reference that yields no object is skipped silently, so callers need no null check of their
// own.
void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get())
        o->setActive(shown);
}

// Gives null both for an index outside the list and for an element that yields no object, so one
// null check covers a list that is shorter than vehicleList.
template <class T>
T* at(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

// Store keys count from 1 while the lists count from 0: index 2 gives "Vehicle3". The bare key
// "Vehicle" is a different entry, the chosen vehicle.
std::string ownershipKey(int index) { return "Vehicle" + std::to_string(index + 1); }

// Coin sums are made in 64 bits and clamped here, because the store takes 32-bit values. A balance
// of 2147483600 plus 100 is stored as 2147483647 instead of overflowing.
std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The reward's coins go to the store whether or not the screen that asked is still there.
void creditReward() {
    Store& store = wp::engine().store();
    // The balance is read inside the transaction, at the moment of crediting, so coins spent or
    // earned while the video ran are counted.
    store.transaction([&] {
        store.setInt("TotalEarning", saturated(std::int64_t{store.getInt("TotalEarning")} + CarSelection::rewardCoins));
    });
}

} // namespace

// [SECTION] Scene start and the per-frame step

void CarSelection::start() {
    log::info("thisval");
    reportMissingSceneData();
    engine().app().keepAwake = true;
    // Time scale belongs to the engine, not the scene, so a value left changed by an earlier scene
    // is reset here.
    engine().time().timeScale = 1;
    if (checkIndex())
        showVehicle(activeObjectIdx);
    // Only a starting value: the first update() works out the real lock from the store.
    isLocked = false;
    refreshCoinLabel();
    // The first vehicle is marked as owned at each scene start. setLocks() reads this key like the
    // others, so without it vehicle 1 would show the Buy button on a fresh store.
    engine().store().setInt("Vehicle1", 1);
}

void CarSelection::update() {
    // The tweens move the drivers, and the bars copy the drivers' x here, which is what animates
    // them. Both arrays have four elements, so k is valid in each.
    for (std::size_t k = 0; k < specsliders.size(); ++k)
        if (FilledImage* bar = specsliders[k].get())
            if (GameObject* driver = tweenobjs[k].get())
                bar->setFillAmount(driver->position().x);
    refreshCoinLabel();
    // The index must be valid before arrows and locks are worked out; with an empty list both are
    // left alone.
    if (checkIndex()) {
        setLeftRightButtons(activeObjectIdx, 0, vehicleCount() - 1);
        setLocks();
    }
    if (engine().input().backDown()) {
        if (GameObject* panel = WatchVideo.get(); panel && panel->activeSelf())
            Nowatchvideo();
        else
            BackFun();
    }
}

// Called every frame and also straight after a reward, so the label follows the store whoever
// changed the balance.
void CarSelection::refreshCoinLabel() {
    if (Label* label = totalEarningTxt.get())
        label->text = std::to_string(engine().store().getInt("TotalEarning"));
}

// With four vehicles the call gets first 0 and last 3: index 0 hides the left arrow, index 3 hides
// the right one, and 1 and 2 show both.
void CarSelection::setLeftRightButtons(int index, int first, int last) {
    if (index != first && index != last) {
        setShown(leftButton, true);
        setShown(rightButton, true);
    }
    if (index == first) {
        setShown(leftButton, false);
        setShown(rightButton, true);
    }
    if (index == last) {
        setShown(rightButton, false);
        setShown(leftButton, true);
    }
}

// Sets the unlocked state first and then overrides it when the vehicle is not owned, so the two
// buttons and isLocked are always set together.
void CarSelection::setLocks() {
    setShown(playbtn, true);
    setShown(buyBtn, false);
    isLocked = false;
    // Ownership is looked up for indexes 0 to 3 only, the same four that the price table in
    // showDialogs() covers. A missing key that reads as 0 counts as not owned.
    if (activeObjectIdx >= 0 && activeObjectIdx <= 3 && engine().store().getInt(ownershipKey(activeObjectIdx)) == 0) {
        setShown(playbtn, false);
        setShown(buyBtn, true);
        isLocked = true;
    }
}

void CarSelection::refreshLocks() {
    // A browse earlier in this frame has not been through the per-frame step yet: without this,
    // Next right after an arrow would choose a vehicle that is not owned.
    if (activeObjectIdx >= 0 && activeObjectIdx < vehicleCount())
        setLocks();
}

bool CarSelection::checkIndex() {
    if (vehicleList.empty()) {
        // This runs every frame through update(), so the flag keeps the error to a single log
        // entry.
        if (!emptyListReported_)
            log::error("CarSelection: the vehicle list is empty; there is nothing to show or choose");
        emptyListReported_ = true;
        return false;
    }
    if (activeObjectIdx >= 0 && activeObjectIdx < vehicleCount())
        return true;
    // Needs no such flag: the index is put back to 0 right below, so the next call passes the
    // range check unless something sets it wrong again.
    log::error("CarSelection: activeObjectIdx " + std::to_string(activeObjectIdx) + " is not a vehicle (0 to " +
               std::to_string(vehicleCount() - 1) + "); showing the first vehicle");
    activeObjectIdx = 0;
    hideAllVehicles();
    showVehicle(0);
    return true;
}

// Only logs and changes nothing. The methods that use these references check them again, so a gap
// in the scene data costs one element of the screen and not the whole screen.
void CarSelection::reportMissingSceneData() const {
    const std::size_t n = vehicleList.size();
    auto sized = [n](std::size_t size, const char* field) {
        if (size != n)
            log::error(std::string("CarSelection.") + field + " holds " + std::to_string(size) + " entries for " +
                       std::to_string(n) + " vehicles");
    };
    sized(carspec.size(), "carspec");
    sized(Car_Prices.size(), "Car_Prices");
    sized(Car_Specs.size(), "Car_Specs");
    for (std::size_t i = 0; i < n; ++i)
        if (!vehicleList[i])
            log::error("CarSelection.vehicleList[" + std::to_string(i) + "] is not set");
    for (std::size_t k = 0; k < tweenobjs.size(); ++k) {
        if (!tweenobjs[k])
            log::error("CarSelection.tweenobjs[" + std::to_string(k) + "] is not set");
        if (!specsliders[k])
            log::error("CarSelection.specsliders[" + std::to_string(k) + "] is not set");
    }
    const std::pair<const Ref<GameObject>*, const char*> objects[] = {
        {&leftButton, "leftButton"}, {&rightButton, "rightButton"},         {&buyBtn, "buyBtn"},
        {&playbtn, "playbtn"},       {&insuficientCash, "insuficientCash"}, {&loading, "loading"}};
    for (const auto& [ref, name] : objects)
        if (!*ref)
            log::error(std::string("CarSelection.") + name + " is not set");
    if (!totalEarningTxt)
        log::error("CarSelection.totalEarningTxt is not set");
}

// [SECTION] Browsing

void CarSelection::showVehicle(int index) {
    if (index >= 0 && index < static_cast<int>(carspec.size())) {
        const CarSpecs& s = carspec[static_cast<std::size_t>(index)];
        // The order must match specsliders: acceleration, handling, grip, brake. Value k is sent
        // to driver k, which feeds bar k.
        const int values[4] = {s.accel, s.handling, s.grip, s.brake};
        Tweens& tweens = engine().extension<Tweens>();
        // A percentage becomes a fill amount by way of the driver's x: a grip of 75 moves driver 2
        // to x 0.75, and update() copies that into bar 2.
        for (std::size_t k = 0; k < tweenobjs.size(); ++k)
            if (GameObject* driver = tweenobjs[k].get())
                tweens.moveTo(*driver, {.x = static_cast<float>(values[k]) / 100.0f,
                                        .duration = 0.5f,
                                        .delay = 0.3f,
                                        .ease = Ease::inOutSine});
    }
    GameObject* vehicle = at(vehicleList, index);
    if (vehicle)
        vehicle->setPosition(vehicle->position() + Vec3{0, raiseOnShow, 0});
    // The price tag is handled before the null check on the vehicle, so it appears even when the
    // vehicle itself is not set.
    if (GameObject* tag = at(Car_Prices, index))
        tag->setActive(true);
    if (!vehicle)
        return;
    vehicle->setActive(true);
    if (VehicleController* drive = vehicle->getComponent<VehicleController>())
        drive->StartEngine();
    else
        log::error("CarSelection: vehicle " + vehicle->name + " has no VehicleController; its engine stays off");
}

// Loops over the vehicle count and goes through at(), so price and panel lists of another length
// are handled without reading past their end.
void CarSelection::hideAllVehicles() {
    for (int i = 0; i < vehicleCount(); ++i) {
        if (GameObject* tag = at(Car_Prices, i))
            tag->setActive(false);
        if (GameObject* vehicle = at(vehicleList, i))
            vehicle->setActive(false);
        if (GameObject* panel = at(Car_Specs, i))
            panel->setActive(false);
    }
}

void CarSelection::LeftFun() {
    if (!checkIndex())
        return;
    // With four vehicles, index 0 goes to 3 and index 3 goes to 2. checkIndex() has already ruled
    // out an empty list, for which the count minus 1 would be -1.
    activeObjectIdx = activeObjectIdx == 0 ? vehicleCount() - 1 : activeObjectIdx - 1;
    hideAllVehicles();
    showVehicle(activeObjectIdx);
}

void CarSelection::RightFun() {
    if (!checkIndex())
        return;
    activeObjectIdx = activeObjectIdx == vehicleCount() - 1 ? 0 : activeObjectIdx + 1;
    // Everything is hidden before the new vehicle is shown; in the reverse order the new one would
    // be switched off again.
    hideAllVehicles();
    showVehicle(activeObjectIdx);
}

// [SECTION] Buying and coins

void CarSelection::BuyFun() {
    // isLocked may still describe the vehicle shown before an arrow press in this same frame, so
    // it is recomputed first.
    refreshLocks();
    if (isLocked)
        showDialogs();
}

void CarSelection::showDialogs() {
    // Indexed by activeObjectIdx. Entry 0 is a placeholder that keeps the positions aligned, since
    // the range check below admits only 1 to 3.
    const int prices[4] = {0, Vehicle2Price, Vehicle3Price, Vehicle4Price};
    const int n = activeObjectIdx;
    Store& store = engine().store();
    if (n >= 1 && n <= 3) {
        const std::int32_t balance = store.getInt("TotalEarning");
        const std::string key = ownershipKey(n);
        // Ownership is read again here, so a second call for the same vehicle cannot charge twice.
        // With a price of 500, a balance of 501 buys and leaves 1, while 500 falls through to the
        // insufficient-cash panel.
        if (balance > prices[n] && store.getInt(key) == 0) {
            // The coins and the vehicle are saved together or not at all.
            store.transaction([&] {
                store.setInt("TotalEarning", saturated(std::int64_t{balance} - prices[n]));
                store.setInt(key, 1);
            });
            // Shows the result at once, without waiting for the next update() to reach setLocks().
            setShown(playbtn, true);
            setShown(buyBtn, false);
            isLocked = false;
            return;
        }
    }
    GameObject* panel = insuficientCash.get();
    if (!panel)
        return;
    Tweens& tweens = engine().extension<Tweens>();
    tweens.moveTo(*panel, {.x = 0.0f, .duration = 1, .ease = Ease::inOutBounce});
    // Both moves are requested together, so this one's delay has to outlast the slide-in: 3 minus
    // its duration of 1 leaves the panel in place for 2 before it slides out.
    tweens.moveTo(*panel, {.x = -1000.0f, .duration = 1, .delay = 3, .ease = Ease::linear});
}

void CarSelection::RewardedVideo() {
    // The reply may come after this screen has gone: the coins are credited anyway, and the
    // label is refreshed only while this component still exists.
    SendMsgAndroidUtil::Instance().ClickWatchAdBtn("GetCoin", [screen = Ref<CarSelection>(this)] {
        creditReward();
        if (CarSelection* live = screen.get())
            live->refreshCoinLabel();
    });
}

void CarSelection::showAd() {
    Store& store = engine().store();
    store.transaction([&] {
        store.setInt("freeCash", 0);
        store.setInt("FreeCashAdds", 1);
    });
}

void CarSelection::shop() { setShown(WatchVideo, true); }

void CarSelection::Nowatchvideo() { setShown(WatchVideo, false); }

// [SECTION] Leaving

void CarSelection::NextBtnFun() {
    refreshLocks();
    if (isLocked || !checkIndex())
        return;
    setShown(loading, true);
    // Stored as a vehicle number, not an index: index 2 is saved as 3, in line with the key
    // "Vehicle3". It is written before the scene change is requested, so the next scene can read
    // it.
    engine().store().setInt("Vehicle", activeObjectIdx + 1);
    engine().loadScene("Missions");
    SendMsgAndroidUtil::Instance().ClickSelectBtn("SelectCarBtn");
}

void CarSelection::BackFun() {
    setShown(loading, true);
    engine().loadScene("Main Menu");
}

} // namespace wp

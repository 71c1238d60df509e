// The vehicle screen: browse the garage's vehicles, buy the ones not yet owned, earn coins with a
// rewarded video, and pick one for the level scene with Next.
// Depends on the progress store, the tweens, the vehicle kit and the host bridge.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace wp {

// A vehicle's four handling values as the garage shows them, percentages 0..100.
struct CarSpecs {
    int accel = 0;
    int handling = 0;
    int grip = 0;
    int brake = 0;
};

// The controlling component of "Vehicle Selection". Every reference and array is scene data:
// vehicleList, carspec, Car_Prices and Car_Specs hold one element per vehicle, in garage order
// (index i is vehicle number i + 1 of the progress store). Ownership, the balance and the chosen
// vehicle live in the store; the screen recomputes its locks and its coin label every frame.
class CarSelection : public Component {
    WP_COMPONENT(CarSelection)
public:
    static constexpr int rewardCoins = 100; // paid by one rewarded video

    std::vector<Ref<GameObject>> vehicleList;
    std::vector<CarSpecs> carspec;
    std::vector<Ref<GameObject>> Car_Prices; // price tags
    std::vector<Ref<GameObject>> Car_Specs;  // the stat bars' panels, only ever hidden
    // The stat bars' drivers: bar k shows driver k's world x, and browsing moves the drivers.
    std::array<Ref<GameObject>, 4> tweenobjs;
    std::array<Ref<FilledImage>, 4> specsliders; // acceleration, handling, grip, brake
    int activeObjectIdx = 0;                     // the vehicle shown; its value at scene start is shown first
    Ref<GameObject> leftButton;
    Ref<GameObject> rightButton;
    Ref<GameObject> buyBtn;
    Ref<GameObject> playbtn;         // Next; exactly one of buyBtn and playbtn shows
    Ref<GameObject> insuficientCash; // slides in to local x 0 and back out to -1000
    Ref<Label> totalEarningTxt;      // the bare balance
    Ref<GameObject> loading;         // overlay shown while leaving
    Ref<GameObject> WatchVideo;      // the panel that offers the rewarded video
    int Vehicle2Price = 0;
    int Vehicle3Price = 0;
    int Vehicle4Price = 0;

    void start() override;
    // Stat bars, coin label, arrows, locks, then the Back key.
    void update();

    void LeftFun();       // previous vehicle, wrapping from the first to the last
    void RightFun();      // next vehicle, wrapping from the last to the first
    void BuyFun();        // buys the vehicle shown when it is locked
    void NextBtnFun();    // stores "Vehicle" and goes on to "Missions"; nothing while locked
    void RewardedVideo(); // asks the host for a video that pays rewardCoins
    void showAd();        // stores freeCash = 0 and FreeCashAdds = 1
    void RateUs() {}
    void MoreApps() {}
    void shop();         // opens WatchVideo
    void Nowatchvideo(); // closes WatchVideo
    void BackFun();      // back to "Main Menu"; the Back key closes WatchVideo first

    // The purchase of the vehicle shown: pays its price when the balance is strictly above it,
    // otherwise slides in the insufficient-cash panel.
    void showDialogs();

private:
    void showVehicle(int index);
    void hideAllVehicles();
    void setLeftRightButtons(int index, int first, int last);
    void setLocks();
    void refreshLocks(); // setLocks for a vehicle of the list
    void refreshCoinLabel();
    [[nodiscard]] int vehicleCount() const { return static_cast<int>(vehicleList.size()); }
    // Brings activeObjectIdx back to the first vehicle, with an error, when something set it
    // outside the list; false when the list is empty.
    bool checkIndex();
    void reportMissingSceneData() const;

    bool isLocked = false; // the vehicle shown is not owned
    bool emptyListReported_ = false;
};

} // namespace wp

// The banner test screen: a height-50 banner for a configurable placement, its position cycled
// custom (offset 100), top, bottom, re-applied when the device turns; every step on a status
// label, and the button to the rewarded-video test screen.
#pragma once

#include "platform/ads.h"
#include "platform/binding.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

#include <memory>
#include <string>

namespace wp {

// How the device is held, as the shape of its screen shows.
enum class DeviceOrientation { portrait, landscape };
[[nodiscard]] inline DeviceOrientation orientationOf(Vec2 screenSize) {
    return screenSize.x >= screenSize.y ? DeviceOrientation::landscape : DeviceOrientation::portrait;
}

class AdViewTest : public Component {
    WP_COMPONENT(AdViewTest)
public:
    static constexpr double customOffset = 100;

    std::shared_ptr<fb::AdView> adView; // the banner held, or none
    fb::AdView::Position currentAdViewPosition = fb::AdView::Position::custom;
    DeviceOrientation currentDeviceOrientation = DeviceOrientation::landscape;
    Ref<Label> statusLabel; // set in the scene
    // The network's test-ad form: "IMG_16_9_APP_INSTALL#" + application id + "_" + placement id.
    std::string bannerPlacementId = "IMG_16_9_APP_INSTALL#2026122401_4242";

    void awake() override;
    void update();
    void onDestroy() override;

    void LoadBanner();
    void ChangePosition();
    void NextScene();

private:
    void SetAdViewPosition(fb::AdView::Position position);
};

} // namespace wp

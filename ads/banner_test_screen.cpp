// The banner test screen's handlers, position cycle and orientation watch.
#include "ads/banner_test_screen.h"

#include "ads/placement_status.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace wp {

namespace {
// Runs one banner through loading, placing and replacing. LoadBanner builds the ad view and hooks
// callbacks that report to the log and the status label; ChangePosition and update both move it
// through SetAdViewPosition. They share currentAdViewPosition, which positionField exposes as an
// integer by casting the enum.
FieldInfo positionField() {
    FieldInfo f{"currentAdViewPosition", ValueKind::integer};
    f.get = [](const Component* c) -> Value {
        return static_cast<int>(static_cast<const AdViewTest*>(c)->currentAdViewPosition);
    };
    return f;
}
} // namespace

const ClassInfo AdViewTest::info{"AdViewTest",
                                 {WP_OP(LoadBanner), WP_OP(ChangePosition), WP_OP(NextScene)},
                                 {positionField(), WP_FIELD(statusLabel), WP_FIELD(bannerPlacementId)}};

// Taking the orientation now keeps the first update from seeing a change that never happened.
void AdViewTest::awake() { currentDeviceOrientation = orientationOf(engine().input().screenSize); }

void AdViewTest::update() {
    const DeviceOrientation now = orientationOf(engine().input().screenSize);
    if (now == currentDeviceOrientation)
        return;
    // The position is unchanged but is applied again for the new screen shape, as when 1080 x 1920
    // becomes 1920 x 1080.
    SetAdViewPosition(currentAdViewPosition);
    currentDeviceOrientation = now;
}

void AdViewTest::onDestroy() {
    if (adView)
        adView->dispose();
    log::info("AdViewTest was destroyed!");
}

void AdViewTest::LoadBanner() {
    if (adView)
        adView->dispose();
    setStatus(statusLabel, "Loading Banner...");
    adView = std::make_shared<fb::AdView>(bannerPlacementId, fb::AdView::bannerHeight50);
    adView->attach(gameObject());
    // This matches the customOffset that onLoaded shows the banner at, so the first ChangePosition
    // after a load goes to top.
    currentAdViewPosition = fb::AdView::Position::custom;
    fb::AdView& view = *adView;
    // The view is captured by reference, since an owning pointer inside its own callback would
    // keep it alive forever.
    view.onLoaded = [this, &view] {
        log::info("Banner loaded.");
        view.show(customOffset);
        setStatus(statusLabel, "Banner loaded");
    };
    view.onFailed = [this](const std::string& error) {
        const std::string text = "Banner failed to load with error: " + error;
        log::info(text);
        setStatus(statusLabel, text);
    };
    view.onImpression = [this] {
        log::info("Banner logged impression.");
        setStatus(statusLabel, "Banner logged impression.");
    };
    view.onClicked = [this] {
        log::info("Banner clicked.");
        setStatus(statusLabel, "Banner clicked.");
    };
    view.load();
}

void AdViewTest::ChangePosition() {
    using P = fb::AdView::Position;
    switch (currentAdViewPosition) {
    case P::custom: SetAdViewPosition(P::top); break;
    case P::top: SetAdViewPosition(P::bottom); break;
    case P::bottom: SetAdViewPosition(P::custom); break;
    }
}

void AdViewTest::SetAdViewPosition(fb::AdView::Position position) {
    // Without a banner the position is still recorded, so the cycle advances, but LoadBanner sets
    // it back to custom.
    if (adView) {
        if (position == fb::AdView::Position::custom)
            adView->show(customOffset);
        else
            adView->show(position);
    }
    currentAdViewPosition = position;
}

void AdViewTest::NextScene() { engine().loadScene("RewardedVideoAdScene"); }

} // namespace wp

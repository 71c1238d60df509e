// The menus' loading overlay: hidden until shown, then its bar and labels run over the wait and
// its spinner turns.
#include "ambient/loadingtext.h"
#include "content/levels/game_data.h"
#include "content/scenes/widgets/loading_overlay.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace wp::content {
namespace {

// Both tests build the overlay with an eight-second wait under a canvas in a small scene of their
// own, then drive it by switching its object on and off. Activation starts the wait and picks the
// tip and the vehicle line. The first test follows the bar, labels and spinner as frames pass; the
// second shows the overlay three times with different stored vehicles.
TEST(LoadingOverlay, RunsItsBarOverTheWaitOnceShown) {
    log::setEcho(false);
    log::clear();
    test::TempDir dir;
    Engine engine{{.dataDir = dir.path(), .assetsDir = WP_SOURCE_DIR "/content"}};
    // Filled in by the scene builder, which runs during start(), so the pointer is usable only
    // after that.
    GameObject* overlay = nullptr;
    engine.registerScene("Screen", [&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        overlay = &buildLoadingOverlay(s, canvas, 8);
    });
    engine.start();
    ASSERT_FALSE(overlay->activeSelf());
    overlay->setActive(true);
    Label* status = overlay->findChild("Status")->getComponent<Label>();
    Label* percent = overlay->findChild("Percent")->getComponent<Label>();
    FilledImage* fill = overlay->findChild("Track")->findChild("Fill")->getComponent<FilledImage>();
    GameObject* spinner = overlay->findChild("Spinner");
    for (int i = 0; i < 4 * 60; ++i)
        engine.tick(1.0f / 60);
    // 240 frames of 1/60 second are 4 of the 8 seconds, so the bar is half full.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(status->text, "Loading...");
    EXPECT_EQ(percent->text.back(), '%');
    EXPECT_NE(spinner->localRotation(), Quat{});
    // Stops two frames short of the end: 478 of 480 frames give about 0.996, above the 0.99 asked
    // for below.
    for (int i = 0; i < 4 * 60 - 2; ++i)
        engine.tick(1.0f / 60);
    EXPECT_EQ(status->text, "Please wait...");
    EXPECT_GT(fill->fillAmount(), 0.99f);
    // No line of any level may be logged, and the log was cleared before the engine was made.
    EXPECT_TRUE(log::lines().empty());
    log::setEcho(true);
}

TEST(LoadingOverlay, ShowsATipAndThePlayersVehicle) {
    log::setEcho(false);
    test::TempDir dir;
    Engine engine{{.dataDir = dir.path(), .assetsDir = WP_SOURCE_DIR "/content"}};
    GameObject* overlay = nullptr;
    engine.registerScene("Screen", [&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        overlay = &buildLoadingOverlay(s, canvas, 8);
    });
    engine.start();
    const GameData& data = gameData(WP_SOURCE_DIR "/content");
    ASSERT_GE(data.vehicles.size(), 3u);
    Label* tip = overlay->findChild("Tip")->getComponent<Label>();
    Label* vehicle = overlay->findChild("Vehicle")->getComponent<Label>();
    RawImage* chip = overlay->findChild("VehicleChip")->getComponent<RawImage>();

    overlay->setActive(true); // no vehicle stored: the first one
    EXPECT_EQ(vehicle->text, "Your vehicle: " + data.vehicles[0].name);
    EXPECT_EQ(chip->color, data.vehicles[0].build.color);
    // A copy, because the label's text is replaced at the next showing.
    const std::string firstTip = tip->text;
    EXPECT_TRUE(firstTip.starts_with("Tip: "));

    // Hidden first, since setting an active object active again would be no new showing and the
    // stored vehicle would not be read.
    overlay->setActive(false);
    // Stored vehicles count from 1, so 3 is data.vehicles[2]; the ASSERT_GE above makes sure that
    // entry exists.
    engine.store().setInt("Vehicle", 3);
    overlay->setActive(true);
    EXPECT_EQ(vehicle->text, "Your vehicle: " + data.vehicles[2].name);
    EXPECT_EQ(chip->color, data.vehicles[2].build.color);
    EXPECT_NE(tip->text, firstTip) << "each wait shows the next tip";

    overlay->setActive(false);
    engine.store().setInt("Vehicle", 9); // no such vehicle: no line rather than a wrong one
    overlay->setActive(true);
    EXPECT_FALSE(vehicle->gameObject().activeSelf());
    EXPECT_FALSE(chip->gameObject().activeSelf());
    log::setEcho(true);
}

} // namespace
} // namespace wp::content

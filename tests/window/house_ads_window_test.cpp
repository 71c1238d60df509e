// A house ad in a real window: the interstitial the level scene's success panel shows, drawn over
// the panel (its close button where the layout puts it), closed with Escape, which the game never
// sees.
#include "ads/fb_event_handler.h"
#include "content/build_order.h"
#include "desktop/desktop_loop.h"
#include "desktop/window.h"
#include "gameplay/game_manager.h"
#include "platform/ads.h"
#include "platform/build_settings.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/web.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace wp {
namespace {

// Drives an engine on a temporary data directory until the interstitial is ready, and only then
// opens a window, wins the mission through the game manager and runs a few frames. The ad is
// judged twice, by the state AdNetworks keeps and by one pixel of the rendered frame. A key press
// queued in SDL then has to clear that state while the success panel can still be found. The
// engine is declared first and so outlives both the loop and the window that use it.
TEST(HouseAdsWindow, InterstitialOverTheSuccessPanelClosesWithEscape) {
    log::setEcho(false);
    test::TempDir data;
    Engine engine{{.dataDir = data.path(),
                   .assetsDir = build::defaultAssetsDir,
                   .platform = AppPlatform::android,
                   .reachability = Reachability::none}};
    engine.extension<AdNetworks>().setFill(AdFill::parse("fill"));
    content::registerScenes(engine);
    engine.start();
    engine.loadScene("Gameplay");
    // Until the configuration has been read and the interstitial placement holds an ad.
    const auto ready = [] { return FBEventHandler::instance && FBEventHandler::instance->is_Available_Interest; };
    // Bounded at 600 ticks, ten seconds of game time, so an ad that never arrives fails at the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 600 && !ready(); ++i) {
        engine.tick(1.0f / 60);
        engine.web().waitForNetwork(std::chrono::steady_clock::now() + std::chrono::milliseconds(16));
    }
    ASSERT_TRUE(ready());
    ASSERT_EQ(engine.activeSceneName(), "Gameplay");

    std::string error;
    std::unique_ptr<Window> window = Window::open("wreckpark", {}, error);
    ASSERT_NE(window, nullptr) << error;
    {
        // The inner scope ends the loop's life before the window it refers to is reset.
        DesktopLoop loop(engine, *window);
        GameManager* manager = engine.findFirst<GameManager>();
        ASSERT_NE(manager, nullptr);
        manager->OnMissionStart();
        manager->OnSucess();
        Texture frame;
        loop.runFrames(3, frame);
        const AdNetworks& networks = engine.extension<AdNetworks>();
        ASSERT_NE(networks.shown(), nullptr) << "the success panel showed the held interstitial";
        ASSERT_FALSE(frame.rgba.empty());
        if (const char* keep = std::getenv("WP_HOUSE_AD_SCREENSHOT"))
            std::ofstream(keep, std::ios::binary)
                .write(reinterpret_cast<const char*>(encodePng(frame).data()),
                       static_cast<std::streamsize>(encodePng(frame).size()));
        // The close button's colour in the top right corner.
        const int x = frame.width - 75 * frame.width / 1280, y = 25 * frame.height / 720;
        // Four bytes a pixel, row by row. In a 1280 by 720 frame the point is (1205, 25), so the
        // offset is (25 * 1280 + 1205) * 4 = 132820; other sizes scale the point in proportion.
        const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
        EXPECT_NEAR(pixel[0], 140, 12);
        EXPECT_NEAR(pixel[1], 69, 12);
        EXPECT_NEAR(pixel[2], 56, 12);

        SDL_Event escape{};
        escape.type = SDL_KEYDOWN;
        escape.key.keysym.sym = SDLK_ESCAPE;
        escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        // SDL copies the event into its queue, and the frames run next are what take it out.
        SDL_PushEvent(&escape);
        loop.runFrames(2, frame);
        EXPECT_EQ(networks.shown(), nullptr);
        GameObject* success = engine.find("SuccessPanel");
        EXPECT_NE(success, nullptr) << "Escape went to the ad, not to the game";
    }
    // The window has to go before SDL_Quit; left to the end of the test, its destructor would run
    // after SDL had shut down.
    window.reset();
    SDL_Quit();
}

} // namespace
} // namespace wp

// What this computer cannot give is said through the tip toast: videos without a host helper,
// store pages and ratings without an Android store app.
#include "hostbridge/desktop_ends.h"

#include "hostbridge/send_msg_android_util.h"
#include "hostbridge/tip_message.h"
#include "platform/android.h"
#include "platform/binding.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace wp {
namespace {

// Each case runs a small engine of its own, with a platform and a host mode, calls one operation
// by name and looks for the toast. Videos depend on the host helper, store and rating on the
// platform. A case that expects a toast also checks its text and ticks on until it has gone.
TEST(DesktopEnds, TheToastSaysWhatThisComputerCannotGive) {
    struct Case {
        AppPlatform platform;
        HostMode host;
        const char* operation;
        std::string_view toast; // empty: no toast
    };
    // Any helper silences the video toast, on desktop too, and being on Android does not help when
    // the helper is missing.
    const Case cases[] = {
        {AppPlatform::desktop, HostMode::none, "NoVideos", DesktopEnds::noVideos},
        {AppPlatform::desktop, HostMode::reward, "NoVideos", ""},
        {AppPlatform::android, HostMode::accept, "NoVideos", ""},
        {AppPlatform::android, HostMode::none, "NoVideos", DesktopEnds::noVideos},
        {AppPlatform::desktop, HostMode::none, "NoStore", DesktopEnds::noStore},
        {AppPlatform::desktop, HostMode::none, "NoRating", DesktopEnds::noRating},
        {AppPlatform::android, HostMode::accept, "NoStore", ""},
        {AppPlatform::android, HostMode::accept, "NoRating", ""},
    };
    log::setEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + (c.platform == AppPlatform::android ? " android" : " desktop"));
        test::TempDir data;
        Engine engine(EngineConfig{.dataDir = data.path(), .platform = c.platform});
        engine.registerScene("Menu", [](Scene& s) { s.create("Canvas").addComponent<DesktopEnds>(); });
        // Set before the engine starts, so everything the scene builds already meets the chosen
        // host.
        engine.extension<AndroidInterop>().setHostMode(c.host);
        engine.start();
        engine.loadScene("Menu");
        engine.tick(1.0f / 60);
        DesktopEnds* ends = engine.findFirst<DesktopEnds>();
        ASSERT_NE(ends, nullptr);
        ASSERT_TRUE(invokeByName(*ends, c.operation)); // as its buttons call it
        engine.tick(1.0f / 60);
        // Without a toast there may be no TipMessage at all, so a null instance counts as nothing
        // shown.
        const Label* tip = TipMessage::intance ? TipMessage::intance->tip.get() : nullptr;
        const bool shown = tip && tip->gameObject().activeSelf();
        EXPECT_EQ(shown, !c.toast.empty());
        if (shown) {
            EXPECT_EQ(tip->text, c.toast);
            // The toast's full time in 60 Hz frames, plus two frames to absorb rounding and the
            // frame in which it is hidden.
            for (int i = 0; i < static_cast<int>(DesktopEnds::toastSeconds * 60) + 2; ++i)
                engine.tick(1.0f / 60);
            EXPECT_FALSE(tip->gameObject().activeSelf()); // gone after its time
        }
    }
    log::setEcho(true);
}

} // namespace
} // namespace wp

// The remembered window: defaults without a file, a round trip, and files that cannot be read
// give the default window with one logged line.
#include "desktop/window_settings.h"

#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wp {
namespace {

TEST(WindowSettings, NoFileGivesTheDefaultWindowAndASavedOneComesBack) {
    test::TempDir dir;
    EXPECT_EQ(loadWindowSettings(dir.path()), WindowSettings{});
    // Both rounds save into the same directory, so the second also shows that a save replaces the
    // earlier file.
    for (const WindowSettings& saved : {WindowSettings{.width = 1680, .height = 720, .fullscreen = true},
                                        WindowSettings{.width = 800, .height = 600, .depthBuffer = true}}) {
        saveWindowSettings(dir.path(), saved);
        EXPECT_EQ(loadWindowSettings(dir.path()), saved);
    }
}

TEST(WindowSettings, FilesThatAreNotSettingsGiveTheDefaultWindowWithOneLine) {
    const struct Case {
        const char* name;
        const char* text;
        // An empty initialiser stands for the default window. One bad member rejects the whole
        // file: the valid height of 600 beside a text width is not kept. A size that is merely too
        // small is raised to the minimum without a log line, while a negative one is an error.
        WindowSettings expected;
        bool logged;
    } cases[] = {
        {"not JSON", "{\"width\": 800,", {}, true},
        {"not an object", "[800, 600]", {}, true},
        {"a size that is text", R"({"width": "800", "height": 600})", {}, true},
        {"a negative size", R"({"width": -800, "height": 600})", {}, true},
        {"fullscreen as a number", R"({"fullscreen": 1})", {}, true},
        {"depth as text", R"({"depth": "yes"})", {}, true},
        {"a file of an earlier version has no depth member",
         R"({"width": 1024, "height": 768, "fullscreen": false})",
         {.width = 1024, .height = 768},
         false},
        {"a tiny window grows to the smallest",
         R"({"width": 10, "height": 10})",
         {.width = smallestWindowWidth, .height = smallestWindowHeight},
         false},
        {"unknown members are left alone",
         R"({"width": 1024, "height": 768, "display": 2})",
         {.width = 1024, .height = 768},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is loaded.
        std::ofstream(dir / "window.json") << c.text;
        // Log lines outlive a case, so without this the count below would include those of earlier
        // cases.
        log::clear();
        EXPECT_EQ(loadWindowSettings(dir.path()), c.expected);
        // Has to be fatal, since the check below reads the first line and needs it to exist.
        ASSERT_EQ(log::lines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log::lines()[0].text.find("window.json"), std::string::npos) << log::lines()[0].text;
        }
    }
}

} // namespace
} // namespace wp

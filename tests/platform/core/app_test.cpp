// Application services: URLs are recorded, and the opener gets the URL as one argument with no
// shell in between; random ranges.
#include "platform/app.h"
#include "platform/random.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace wp {
namespace {

TEST(App, HeadlessOpenUrlOnlyRecords) {
    App app;
    app.openUrl("market://details?id=com.example");
    app.openUrl("https://example.org/a b");
    EXPECT_EQ(app.openedUrls(),
              (std::vector<std::string>{"market://details?id=com.example", "https://example.org/a b"}));
}

TEST(App, SpawnPassesArgumentsVerbatimWithoutAShell) {
    test::TempDir dir;
    const auto recorder = dir / "record";
    {
        std::ofstream script(recorder);
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"$2\"\n";
    }
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    const std::string hostile = "https://example.org/?q=1;touch " + (dir / "pwned").string() + "&$(id)`id`";
    const auto out = dir / "argument";
    ASSERT_TRUE(spawnDetached({recorder.string(), hostile, out.string()}));
    // The recorder runs on its own; wait for its output (the cap only guards a broken machine).
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), hostile);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(spawnDetached({(dir / "no-such-program").string()}));
}

TEST(Random, IntegerRangeExcludesItsEndFloatRangeIncludesIt) {
    Random random(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = random.range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawLow |= n == 0;
        sawHigh |= n == 2;
        const float f = random.range(-10.0f, 10.0f);
        ASSERT_GE(f, -10.0f);
        ASSERT_LE(f, 10.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(random.range(5, 5), 5);
    Random a(42), b(42);
    EXPECT_EQ(a.range(0.0f, 30.0f), b.range(0.0f, 30.0f)); // seeded: repeatable
}

} // namespace
} // namespace wp

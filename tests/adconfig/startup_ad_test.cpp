// The start-up ad on the real ad clients: the three interstitial ids in turn, the StartApp
// fallback, and where no start-up ad runs at all.
#include "tests/adconfig/config_fixture.h"

#include "platform/ads.h"

namespace wp {
namespace {

using test::Attributes;
using test::ConfigTest;
using test::RunOptions;

// The tests compare two records: sdkLines() for what was asked of the ad clients, and adLog() for
// what the callbacks reported. Both are compared in full and in order, so an extra or repeated
// request fails a test as well as a missing one.
class StartUpAdTest : public ConfigTest {
protected:
    // Online on Android with the packaged document only (no account URL), on backend `fill`,
    // until 3 s after the start-up ad was due.
    void run(const std::string& fill,
             const Attributes& ids = {{"FbInter_ID", "id_1"}, {"FbInterN_ID", "id_2"}, {"FbInterN2_ID", "id_3"}},
             const RunOptions& options = {.platform = AppPlatform::android}) {
        packageLocal(ids);
        startRun(options);
        // Set after startRun() but before any frames run here; the ad is requested 1.5 s into the
        // run, so the setting is in place in time.
        engine_->extension<AdNetworks>().setFill(AdFill::parse(fill));
        runFrames(60 * 5);
    }
    // The start-up ad's lines of the log (the load chain's own left out).
    static std::vector<std::string> adLog() {
        // The two dropped lines come from every online run whose document has no account URL. Any
        // other line is kept, so an unexpected error would break the comparisons.
        std::vector<std::string> lines;
        for (const std::string& l : logTexts())
            if (l != "info: localcomplete" && l != "info: xml path is null")
                lines.push_back(l);
        return lines;
    }
    static std::string failed(const std::string& error = "No fill") {
        return "info: Interstitial ad fb failed to load with error: " + error;
    }
};

TEST_F(StartUpAdTest, FirstIdLoadsAndShows) {
    // A plain "fill" serves whichever id asks first, so the second and third must not be
    // requested.
    run("fill");
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"fb interstitial load id_1", "fb interstitial show"}));
    EXPECT_EQ(adLog(), (std::vector<std::string>{"info: Interstitial ad fb loaded."}));
}

TEST_F(StartUpAdTest, FirstTwoFailThirdLoads) {
    // Fill is limited to id_3, which forces two failures before the load.
    run("fill:id_3");
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"fb interstitial load id_1", "fb interstitial load id_2",
                                                    "fb interstitial load id_3", "fb interstitial show"}));
    EXPECT_EQ(adLog(), (std::vector<std::string>{failed(), failed(), "info: Interstitial ad fb loaded."}));
    // Both flags are set once the first two ids have failed.
    EXPECT_TRUE(config().firstIDcheck);
    EXPECT_TRUE(config().secondIDcheck);
}

TEST_F(StartUpAdTest, AllFailThenStartAppReceivedShowsAndHides) {
    // Fill is limited to StartApp, so all three ids fail before it is asked.
    run("fill:startapp");
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"fb interstitial load id_1", "fb interstitial load id_2",
                                                    "fb interstitial load id_3", "startapp load", "startapp show"}));
    EXPECT_EQ(adLog(), (std::vector<std::string>{failed(), failed(), failed(), "info: Ad received",
                                                 "info: Ad Displayed", "info: Ad Hidden"}));
}

TEST_F(StartUpAdTest, AllFailAndStartAppHasNothing) {
    run("fail");
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"fb interstitial load id_1", "fb interstitial load id_2",
                                                    "fb interstitial load id_3", "startapp load"}));
    EXPECT_EQ(adLog(), (std::vector<std::string>{failed(), failed(), failed(), "info: Ad failed to receive"}));
    // 600 more frames are 10 s of game time, enough to expose a delayed retry; the count stays at
    // three interstitial loads and one StartApp load.
    runFrames(600);
    EXPECT_EQ(sdkLines().size(), 4u) << "nothing more after the StartApp refusal";
}

TEST_F(StartUpAdTest, MissingIdsFailInTheClientAndFallBack) {
    // The document has no interstitial ids. Each empty id still goes to the client, hence the load
    // lines ending in a space, and is refused there with its own error.
    run("fill", {{"StartApp_ID", "s"}});
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"fb interstitial load ", "fb interstitial load ",
                                                    "fb interstitial load ", "startapp load", "startapp show"}));
    const std::string empty = failed("Empty placement id");
    EXPECT_EQ(adLog(), (std::vector<std::string>{empty, empty, empty, "info: Ad received", "info: Ad Displayed",
                                                 "info: Ad Hidden"}));
}

TEST_F(StartUpAdTest, NoStartUpAdOfflineOrOffAndroid) {
    // Each case lacks one condition: the first is Android without a network, the second a network
    // without Android.
    const RunOptions cases[] = {{.platform = AppPlatform::android, .reachability = Reachability::none},
                                {.platform = AppPlatform::desktop, .reachability = Reachability::lan}};
    for (const RunOptions& options : cases) {
        run("fill", {{"FbInter_ID", "id_1"}}, options);
        for (const std::string& line : sdkLines())
            EXPECT_EQ(line.rfind("fb ", 0), std::string::npos) << line;
    }
}

TEST_F(StartUpAdTest, SceneChangesDoNotStopTheChain) {
    // No third id is needed, because id_2 is the one that fills.
    packageLocal({{"FbInter_ID", "id_1"}, {"FbInterN_ID", "id_2"}});
    startRun({.platform = AppPlatform::android});
    engine_->extension<AdNetworks>().setFill(AdFill::parse("fill:id_2"));
    // 92 frames are about 1.53 s, just past the 1.5 s delay, so the scene changes right after the
    // first request. The second request and the show must still follow.
    runFrames(92);
    engine_->loadScene("Menu");
    runFrames(60);
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"fb interstitial load id_1", "fb interstitial load id_2",
                                                    "fb interstitial show"}));
}

} // namespace
} // namespace wp

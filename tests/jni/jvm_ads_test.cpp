// The ad clients on the Java virtual machine's adapters: for every rule, the same loads give the
// same events in the same frames as on the built-in backend; answers come on the main thread;
// an adapter goes with its ad.
#include "platform/ads.h"
#include "platform/jni/jvm_ads.h"
#include "platform/sdk_log.h"
#include "tests/jni/jvm_fixture.h"

#include <thread>

namespace wp::test {
namespace {

// Plays one fixed script of ad loads, first on the built-in backend and then on the Java one, and
// compares the two lists of events and the two stretches of the request log. play() creates the
// ads, wires their callbacks to a shared note function and ticks the engine; the note adds the
// frame number and checks the calling thread. The remaining tests look at how long adapters live
// and how a fill rule is replaced. The scene's "Holder" object must exist before play() runs,
// since the interstitials are attached to it.
class JvmAdsTest : public JvmTest {
protected:
    void registerScenes() override {
        engine_.registerScene("Menu", [](Scene& s) { s.create("Holder"); });
    }
    AdNetworks& networks() { return engine_.extension<AdNetworks>(); }

    // Every kind of ad loads for a few ids, a failure loads again as the placements' chains do,
    // and each event is noted with its frame.
    std::vector<std::string> play() {
        std::vector<std::string> events;
        GameObject& holder = *engine_.find("Holder");
        const auto note = [&](const std::string& what) {
            // Gives entries such as "12 native media"; the frame number up to the first space is
            // what the comparison later shifts.
            events.push_back(std::to_string(engine_.time().frameCount) + " " + what);
            EXPECT_EQ(std::this_thread::get_id(), mainThread_);
        };
        auto interstitial = std::make_shared<fb::InterstitialAd>("inter_1");
        interstitial->attach(holder);
        int tries = 0;
        interstitial->onLoaded = [&] { note("interstitial loaded"); };
        interstitial->onFailed = [&](const std::string& e) {
            note("interstitial failed " + e);
            if (++tries < 3) {
                // After the first failure tries is 1, so the next id is "inter_2". That ad gets a
                // handler that just notes its failure, so the chain ends there, and a rule that
                // fills "inter_3" leaves both interstitials failed.
                interstitial = std::make_shared<fb::InterstitialAd>("inter_" + std::to_string(tries + 1));
                interstitial->attach(holder);
                interstitial->onFailed = [&](const std::string& e2) { note("interstitial failed again " + e2); };
                interstitial->onLoaded = [&] { note("interstitial loaded at last"); };
                interstitial->load();
            }
        };
        interstitial->load();
        auto native = std::make_shared<fb::NativeBannerAd>("native_1");
        native->onLoaded = [&] { note("native loaded " + native->advertiserName()); };
        native->onMediaDownloaded = [&] { note("native media"); };
        native->onFailed = [&](const std::string& e) { note("native failed " + e); };
        auto rewarded = std::make_shared<fb::RewardedVideoAd>("");
        rewarded->onFailed = [&](const std::string& e) { note("rewarded failed " + e); };
        rewarded->onLoaded = [&] { note("rewarded loaded"); };
        auto banner = std::make_shared<fb::AdView>("banner_1", fb::AdView::bannerHeight50);
        banner->onLoaded = [&] { note("banner loaded"); };
        banner->onFailed = [&](const std::string& e) { note("banner failed " + e); };
        // StartApp answers through a listener object instead of assignable callbacks. A local
        // struct cannot use the enclosing function's local variables, so it carries its own copy
        // of note, and it has to outlive the frames in which the answers come.
        struct StartAppEvents : startapp::AdEventListener {
            std::function<void(std::string)> note;
            void onReceiveAd(startapp::StartAppAd&) override { note("startapp received"); }
            void onFailedToReceiveAd(startapp::StartAppAd&) override { note("startapp not received"); }
        } startAppEvents;
        startAppEvents.note = note;
        auto startApp = std::make_shared<startapp::StartAppAd>();
        // One frame passes between the interstitial's load and the others, so the script also
        // covers loads begun in different frames.
        frames();
        native->load();
        rewarded->load();
        banner->load();
        startApp->loadAd(startAppEvents);
        // Leaves time for the answers and for the second interstitial's load; the callbacks refer
        // to locals of this function, so they have to come before it returns.
        frames(6);
        return events;
    }

    std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(JvmAdsTest, EveryRuleGivesTheBuiltInBackendsEventsInTheSameFrames) {
    for (const char* rule : {"fail", "fill", "fill:inter_2,native_1", "fill:inter_3,startapp,banner_1"}) {
        // A reference to the growing log, so positions in it mark where each run's requests begin.
        const auto& requests = engine_.extension<SdkLog>().lines();
        // No backend of its own means the built-in one, which the previous rule's pass had
        // replaced with the Java one.
        networks().setBackend(nullptr);
        networks().setFill(AdFill::parse(rule));
        const std::size_t start = requests.size();
        const std::vector<std::string> builtIn = play();
        // Copied out before the second run adds its requests to the same log.
        const std::vector<std::string> builtInRequests(requests.begin() + static_cast<long>(start), requests.end());
        jni::useJvmAds(networks(), rule);
        const std::size_t middle = requests.size();
        const std::vector<std::string> onJvm = play();
        const std::vector<std::string> jvmRequests(requests.begin() + static_cast<long>(middle), requests.end());
        EXPECT_FALSE(builtIn.empty());
        // Frames differ by the length of the first run; compare what followed each start.
        const auto relative = [](std::vector<std::string> events) {
            // With a first event in frame 120, "120 a" and "122 b" become "0 a" and "2 b", so both
            // runs count from their own first event.
            const long first = std::stol(events.front());
            for (std::string& e : events) {
                const auto space = e.find(' ');
                e = std::to_string(std::stol(e.substr(0, space)) - first) + e.substr(space);
            }
            return events;
        };
        EXPECT_EQ(relative(onJvm), relative(builtIn)) << rule;
        EXPECT_EQ(jvmRequests, builtInRequests) << rule;
    }
}

TEST_F(JvmAdsTest, AnAdapterGoesWithItsAd) {
    jni::useJvmAds(networks(), "fill");
    auto* backend = dynamic_cast<jni::JvmAdBackend*>(networks().backend());
    ASSERT_NE(backend, nullptr);
    auto kept = std::make_shared<fb::InterstitialAd>("kept");
    auto dropped = std::make_shared<fb::InterstitialAd>("dropped");
    auto disposed = std::make_shared<fb::NativeBannerAd>("disposed");
    kept->load();
    dropped->load();
    disposed->load();
    EXPECT_EQ(backend->adapterCount(), 3u);
    // Two ways for an ad to end: the last owner lets go of it, or dispose() is called while the
    // pointer is still held. Both give up their adapter, leaving one of three after the frames
    // below.
    dropped.reset();
    disposed->dispose();
    frames(2);
    EXPECT_EQ(backend->adapterCount(), 1u);
    EXPECT_TRUE(kept->isLoaded());
}

TEST_F(JvmAdsTest, ABadRuleIsRefusedAndTheOldOneStays) {
    jni::useJvmAds(networks(), "fill:a");
    // Refused for naming no id after the colon; the next one for being no known rule. That "a"
    // fills and "b" does not then shows "fill:a" still in force, where a plain "fill" would have
    // loaded both.
    EXPECT_THROW(jni::useJvmAds(networks(), "fill:"), std::invalid_argument);
    EXPECT_THROW(jni::useJvmAds(networks(), "sometimes"), std::invalid_argument);
    auto a = std::make_shared<fb::InterstitialAd>("a");
    auto b = std::make_shared<fb::InterstitialAd>("b");
    a->load();
    b->load();
    frames();
    EXPECT_TRUE(a->isLoaded());
    EXPECT_FALSE(b->isLoaded());
}

} // namespace
} // namespace wp::test

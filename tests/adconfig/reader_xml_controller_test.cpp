// The load chain over real HTTP: the online chain of three documents, the offline start, the
// Android start through a web request, and every way the chain ends early.
#include "adconfig/reader_xml_controller.h"

#include "platform/store.h"
#include "platform/web.h"
#include "tests/adconfig/config_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wp::test {
namespace {

using Kind = ReaderXMLController::XMLType;

// Each test lays out its documents first, then starts the run, lets it settle and compares the
// log, the requests and the configuration. The order matters: part of the chain already runs
// inside startRun(), so a document arranged later may be missed.
class LoadChainTest : public ConfigTest {
protected:
    // A local document that names the two online documents on the test server.
    Attributes localDocument(const Attributes& extra = {}) {
        Attributes a = {{"AO_UR", server_.url("/account.txt")},
                        {"GO_UR", server_.url("/global.txt")},
                        {"StartApp_ID", "startapp-local"},
                        {"Flurry_ID", "flurry-local"},
                        {"FbInter_ID", "inter-local"}};
        // An extra that names an existing attribute replaces its value in place, so no name
        // appears twice and AO_UR stays the first entry. The unreachable-server case relies on
        // that position when it changes local[0]. Passing {"AO_UR", ""} gives an attribute that is
        // present but empty, not one that is absent.
        for (const auto& [name, value] : extra) {
            // C++17 does not let a lambda capture a structured binding by name, so the
            // init-capture gives it a reference under a new name.
            auto same = std::find_if(a.begin(), a.end(), [&key = name](const auto& e) { return e.first == key; });
            if (same != a.end())
                same->second = value;
            else
                a.emplace_back(name, value);
        }
        return a;
    }
    // Flurry_ID and FbInter_ID stand in both the local and the global document with different
    // values, while StartApp_ID is local only. A test can therefore tell from a value which
    // document it came from.
    void serveAll() {
        packageLocal(localDocument());
        serve("/account.txt", {{"Inster_GPAdOrder", "account,order"}});
        serve("/global.txt", {{"Flurry_ID", "flurry-global"}, {"FbInter_ID", "inter-global"}});
    }
    // Compares whole lines, level prefix included; part of a message does not match.
    bool logged(const std::string& line) const {
        const auto texts = logTexts();
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }
    // The state of a chain that ended before its global step.
    void expectNoAdsStarted() {
        // The loading time tells the outcomes apart: 20 here, 2 after an offline start and 5 after
        // a completed global step.
        EXPECT_EQ(adsCallerCount(), 0);
        EXPECT_FALSE(config().is_ParsingDone);
        EXPECT_FALSE(config().is_Available_adscallerobj);
        EXPECT_EQ(config().time_MainLoading, 20.0f);
        EXPECT_TRUE(sdkLines().empty());
        EXPECT_FALSE(logged("info: globalcomplete"));
    }
};

TEST_F(LoadChainTest, OnlineChainReadsExactlyThreeDocuments) {
    serveAll();
    startRun();
    // An assertion, since every comparison below presumes a finished chain.
    ASSERT_TRUE(runUntil([&] { return config().is_ParsingDone; }));
    settle();

    EXPECT_EQ(logTexts(), (std::vector<std::string>{"info: localcomplete", "info: Accountcomplete",
                                                    "info: Flurry_Id-flurry-global", "info: globalcomplete"}));
    // Just two URLs for three documents: on the desktop the packaged one is read as a file and
    // makes no web request.
    EXPECT_EQ(engine_->web().requestedUrls(),
              (std::vector<std::string>{server_.url("/account.txt"), server_.url("/global.txt")}));
    // Counted at the server, so a request repeated below the level of requestedUrls() would show
    // here.
    EXPECT_EQ(server_.requestCount("/account.txt"), 1u);
    EXPECT_EQ(server_.requestCount("/global.txt"), 1u);
    EXPECT_EQ(config().type_xml, Kind::Global);
    EXPECT_EQ(config().time_MainLoading, 5.0f);
    EXPECT_EQ(config().FB_InterId, "inter-global");
    // Neither online document carries StartApp_ID, so the local value has to survive both later
    // steps.
    EXPECT_EQ(engine_->store().getString("StartAppID"), "startapp-local");
    EXPECT_EQ(adsCallerCount(), 1);
    // Online, analytics start once and with the global id. A start during the local step would add
    // a line with flurry-local.
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"analytics start flurry-global"}));
    // No document served here sets the two link keys, so these are the values they hold without
    // one.
    EXPECT_EQ(config().icon_linkKey, "#icon");
    EXPECT_EQ(config().fullinters_linkKey, "%fulladd");
}

TEST_F(LoadChainTest, SingletonAndItsChainSurviveSceneLoads) {
    serveAll();
    startRun();
    // The address is taken before the scene load; comparing it afterwards proves that the same
    // object lived on, not that an equal one was created again.
    GameObject* object = &config().gameObject();
    // Loaded before the chain is awaited, so the follow-up requests have to finish across the
    // scene change.
    engine_->loadScene("Menu");
    ASSERT_TRUE(runUntil([&] { return config().is_ParsingDone; }));
    EXPECT_EQ(engine_->activeSceneName(), "Menu");
    EXPECT_EQ(&config().gameObject(), object);
    EXPECT_EQ(config().Ads_Purchase, false);
}

TEST_F(LoadChainTest, OfflineStartReadsOnlyThePackagedDocument) {
    packageLocal(localDocument());
    startRun({.reachability = Reachability::none});
    settle();
    // 120 frames are 2 s at 60 frames a second, longer than the 1.5 s after which the Android
    // start asks for its ad, so a delayed call would have come due by now.
    runFrames(120);

    // The document is read offline too, as FB_InterId below shows, but the step does not log
    // "localcomplete" and does not store StartAppID.
    EXPECT_EQ(logTexts(), std::vector<std::string>{});
    EXPECT_FALSE(engine_->store().lookup("StartAppID").has_value());
    EXPECT_TRUE(engine_->web().requestedUrls().empty());
    EXPECT_EQ(config().time_MainLoading, 2.0f);
    EXPECT_FALSE(config().is_ParsingDone);
    // The ads start although is_ParsingDone stays false, so that flag cannot be used to tell
    // whether ads are running.
    EXPECT_EQ(adsCallerCount(), 1);
    EXPECT_EQ(sdkLines(), (std::vector<std::string>{"analytics start flurry-local"}));
    EXPECT_EQ(config().FB_InterId, "inter-local");
    EXPECT_EQ(engine_->pendingInvokes(), 0u);
}

TEST_F(LoadChainTest, DocumentsSavedWithAByteOrderMarkAreRead) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const AppPlatform platform : {AppPlatform::desktop, AppPlatform::android}) { // a file, a file:// URL
        SCOPED_TRACE(platform == AppPlatform::android ? "android" : "desktop");
        log::clear();
        serveAll();
        // Overwrites the packaged document and, on the next line, the account route that
        // serveAll() set up, so this has to come after it. The global document keeps its plain
        // form.
        writeFile(assets_ / "Data.xml", bom + encrypted(document({localDocument()})));
        server_.route("/account.txt", bom + encrypted(document({{{"Inster_GPAdOrder", "account,order"}}})));
        startRun({.platform = platform});
        settle();
        // The flag needs all three steps, and each URL comes from the local document. A mark left
        // in front of the Base64 text of either changed document would end the chain before this.
        EXPECT_TRUE(config().is_ParsingDone);
        EXPECT_EQ(config().FB_InterId, "inter-global");
        for (const std::string& line : logTexts())
            EXPECT_FALSE(line.starts_with("error: ")) << line;
    }
}

TEST_F(LoadChainTest, AnalyticsThatCannotStartDoNotStopTheAds) {
    // Without a Flurry_ID no analytics line is written, yet the ads caller is still created.
    packageLocal({{"FbInter_ID", "x"}});
    startRun({.reachability = Reachability::none});
    EXPECT_EQ(adsCallerCount(), 1);
    EXPECT_TRUE(sdkLines().empty());
}

TEST_F(LoadChainTest, AndroidReadsThePackagedDocumentByUrlAndSchedulesTheStartUpAd) {
    // The empty account URL ends the chain right after the local step, so the log line awaited
    // below marks the moment from which the ad's delay is counted.
    packageLocal(localDocument({{"AO_UR", ""}}));
    startRun({.platform = AppPlatform::android});
    ASSERT_TRUE(runUntil([&] { return logged("info: xml path is null"); }));
    ASSERT_FALSE(engine_->web().requestedUrls().empty());
    // The assertion above keeps front() from being called on an empty list.
    const std::string& url = engine_->web().requestedUrls().front();
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with("/assets/Data.xml")) << url;
    EXPECT_EQ(engine_->store().getString("StartAppID"), "startapp-local");

    const auto startUpAdAsked = [&] {
        return std::find(sdkLines().begin(), sdkLines().end(), "fb interstitial load inter-local") != sdkLines().end();
    };
    // Checked before any further frames run, to show that the ad is delayed and not requested by
    // the local step itself.
    EXPECT_FALSE(startUpAdAsked());
    runFrames(95); // 1.5 s of game time after the local step
    EXPECT_TRUE(startUpAdAsked());
}

TEST_F(LoadChainTest, AndroidWithoutAPackagedDocumentDoesNothingElse) {
    startRun({.platform = AppPlatform::android});
    settle();
    runFrames(120);
    const std::vector<std::string> texts = logTexts();
    // Asserted because both entries are indexed below. A failed fetch logs two lines: the fixed
    // "filenotfound" first, then the one with the URL and the reason.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "error: filenotfound");
    EXPECT_TRUE(texts[1].starts_with("error: configuration document file://")) << texts[1];
    EXPECT_NE(texts[1].find("Data.xml cannot be fetched: "), std::string::npos) << texts[1];
    expectNoAdsStarted();
    EXPECT_FALSE(engine_->store().lookup("StartAppID").has_value());
    EXPECT_EQ(engine_->pendingInvokes(), 0u);
}

TEST_F(LoadChainTest, AnEmptyFollowUpUrlEndsTheChain) {
    packageLocal(localDocument({{"AO_UR", ""}}));
    startRun();
    settle();
    // "localcomplete" still comes first: the missing address is noticed when the next document is
    // due, not while the local one is read.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"info: localcomplete", "info: xml path is null"}));
    EXPECT_TRUE(engine_->web().requestedUrls().empty());
    expectNoAdsStarted();

    // The same for the global document's URL.
    log::clear();
    Attributes local = localDocument();
    // Here the attribute is removed, where the first half left it present but empty; both must end
    // with the same message.
    std::erase_if(local, [](const auto& a) { return a.first == "GO_UR"; });
    packageLocal(local);
    // An account document without attributes still completes its step, and the chain goes on to
    // look for the global URL.
    serve("/account.txt", {});
    startRun();
    settle();
    EXPECT_EQ(logTexts(),
              (std::vector<std::string>{"info: localcomplete", "info: Accountcomplete", "info: xml path is null"}));
}

TEST_F(LoadChainTest, EveryFailureEndsTheChainWithAClearMessage) {
    const std::string xml = document({localDocument()});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* error; // part of the last line logged, an error
        bool localRead;    // the local document was read (so "localcomplete" came first)
    };
    // Each arrange() runs on top of a complete serveAll() and spoils one document. The first size
    // case sends 1,048,577 bytes, one over the limit; the other sends 3 MiB without a length, so
    // the refusal must come from the data received and not from a header.
    const Case cases[] = {
        {"local file missing", [&] { std::filesystem::remove(assets_ / "Data.xml"); }, " is missing or not a file",
         false},
        {"local file is a folder",
         [&] {
             // The file has to go first, because a directory cannot be created under a name that a
             // file holds.
             std::filesystem::remove(assets_ / "Data.xml");
             std::filesystem::create_directory(assets_ / "Data.xml");
         },
         " is missing or not a file", false},
        {"local not Base64", [&] { writeFile(assets_ / "Data.xml", "this is *not* Base64"); },
         "cannot be decrypted: ", false},
        {"local too short", [&] { writeFile(assets_ / "Data.xml", "AAAAAAAAAAAAAAAAAAAAAA=="); },
         "cannot be decrypted: ", false},
        {"local wrong passphrase",
         [&] { writeFile(assets_ / "Data.xml", StringCipher::Encrypt(xml, "another-passphrase")); },
         "cannot be decrypted: ", false},
        {"local broken XML", [&] { writeFile(assets_ / "Data.xml", encrypted("<Config><ADDIDs FbInter_ID='1'>")); },
         "is not well-formed: XML error at line 1", false},
        {"local plain XML", [&] { writeFile(assets_ / "Data.xml", xml); }, "cannot be decrypted: ", false},
        {"account missing on the server", [&] { server_.route("/account.txt", "gone", 404); },
         "account.txt cannot be fetched: HTTP/1.1 404 Not Found", true},
        {"account server unreachable",
         [&] {
             Attributes local = localDocument();
             // Index 0 is AO_UR, the first entry localDocument() writes.
             local[0].second = "http://127.0.0.1:1/account.txt";
             packageLocal(local);
         },
         "account.txt cannot be fetched: Failed to connect", true},
        // Documents are small: anything above 1 MiB is refused, whether it announces its size or not.
        {"account above 1 MiB", [&] { server_.route("/account.txt", std::string((1 << 20) + 1, 'A')); },
         "account.txt cannot be fetched: too large", true},
        {"account above 1 MiB without a length",
         [&] { server_.routeWithoutLength("/account.txt", std::string(3 << 20, 'A')); },
         "account.txt cannot be fetched: too large", true},
        {"account not Base64", [&] { server_.route("/account.txt", "<html>error page</html>"); },
         "account.txt cannot be decrypted: ", true},
        {"global broken XML", [&] { server_.route("/global.txt", encrypted("<Config><ADDIDs")); },
         "global.txt is not well-formed: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::clear();
        // Restores all three documents, which undoes what the previous case did to the server's
        // routes.
        serveAll();
        c.arrange();
        startRun();
        settle();
        const auto texts = logTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().rfind("error: ", 0), 0u) << texts.back();
        EXPECT_NE(texts.back().find(c.error), std::string::npos) << texts.back();
        // A failed fetch must also have logged "filenotfound" just before its detail; decryption
        // and XML errors are not held to that.
        if (std::string_view(c.error).find("cannot be fetched") != std::string_view::npos) {
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[texts.size() - 2], "error: filenotfound");
        }
        // Compares two truth values, so it also fails when "localcomplete" appears in a case where
        // the local document could not be read.
        EXPECT_EQ(texts.front() == "info: localcomplete", c.localRead);
        expectNoAdsStarted();
        // remove_all() because one case leaves a directory here, and the next serveAll() has to
        // write a file at the same path.
        std::filesystem::remove_all(assets_ / "Data.xml");
    }
}

TEST_F(LoadChainTest, AGlobalDocumentWithAnotherPassphraseChangesNothing) {
    serveAll();
    server_.route("/global.txt", StringCipher::Encrypt(document({{{"FbInter_ID", "changed"}, {"CheckNative", "true"}}}),
                                                       "Kpt4wazuyv7hn3c"));
    startRun();
    settle();
    // Both attributes of the refused document would be visible if applied: the id would read
    // "changed" and checkNative would be true.
    EXPECT_EQ(config().FB_InterId, "inter-local");
    EXPECT_FALSE(config().checkNative);
    // The type already says Global although that document was never applied, so it tells which
    // step was reached, not which one succeeded.
    EXPECT_EQ(config().type_xml, Kind::Global);
    expectNoAdsStarted();
}

TEST_F(LoadChainTest, ReachabilityLostBeforeTheAccountStepEndsTheChain) {
    serveAll();
    startRun(); // the local step ran inside start() and the account request is in flight
    ASSERT_EQ(engine_->web().inFlight(), 1u);
    // Switched off while the account request is under way. The log then stops at "localcomplete",
    // so the account step does not complete even if its answer arrives.
    engine_->app().reachability = Reachability::none;
    settle();
    EXPECT_EQ(logTexts(), std::vector<std::string>{"info: localcomplete"});
    EXPECT_EQ(server_.requestCount("/global.txt"), 0u);
    expectNoAdsStarted();
}

TEST_F(LoadChainTest, ReachabilityAndTheAdsCallerOperation) {
    packageLocal({});
    for (const auto& [reach, online] :
         {std::pair{Reachability::none, false}, {Reachability::carrier, true}, {Reachability::lan, true}}) {
        // Every pass starts offline and changes reachability afterwards, so isNetConnected() has
        // to look at the current state and not at one kept from the start.
        startRun({.reachability = Reachability::none});
        engine_->app().reachability = reach;
        EXPECT_EQ(config().isNetConnected(), online);
    }
    // Three runs have started by now but the count is 1, so it covers the latest run alone. The
    // two direct calls then bring it to 3.
    EXPECT_EQ(adsCallerCount(), 1);
    config().start_adscallerobj(); // no once-per-run flag here
    config().start_adscallerobj();
    EXPECT_EQ(adsCallerCount(), 3);
}

} // namespace
} // namespace wp::test

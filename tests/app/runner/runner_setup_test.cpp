// The runner's ad-configuration print targets on the real game: a whole online configuration
// chain against a loopback server, then `print adorder`, `iconlist`, `fulllist`, `files`, `web`,
// `urls` and the promotion screen, as a script sees them.
#include "app/runner/runner_setup.h"

#include "adconfig/reader_xml_controller.h"
#include "adconfig/string_cipher.h"
#include "app/game_session.h"
#include "platform/log.h"
#include "tests/support/http_server.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace wp {
namespace {

// Pastes an attribute list into a one-element configuration document and encrypts it with the
// build's configuration passphrase. The packaged document and both served ones are made here. The
// attributes go in as they stand, so each value must bring its own quotes and be valid XML.
std::string encrypted(const std::string& addids) {
    return StringCipher::Encrypt("<Config><ADDIDs " + addids + "/></Config>", build::configPassphrase);
}

// Runs the real game headless against folders and a server that belong to one test. A test first
// writes the packaged document and sets the server's routes, then calls start(), then drives the
// game through run() and frameUntil(), which share one runner.
class RunnerSetupTest : public ::testing::Test {
protected:
    // The assets folder has to exist before a test writes Data.xml into it, since an ofstream does
    // not create folders. Clearing the log keeps lines of earlier tests out of what `print log`
    // returns.
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        std::filesystem::create_directories(assets_);
    }
    // The engine ends first, while the log settings, the server and the folders of the test are
    // still in place. The log belongs to the whole process, so its file and echo are put back for
    // the tests that follow.
    void TearDown() override {
        engine_.reset();
        log::setFile({});
        log::setEcho(true);
    }

    // Must come before run() or frameUntil(), which use runner_ without checking it. The runner
    // works on this engine and writes to the fixture's two streams.
    void start(Reachability reachability) {
        GameOptions options;
        options.headless = true;
        options.dataDir = data_.path();
        options.assetsDir = assets_;
        options.reachability = reachability;
        engine_ = startGame(options);
        runner_ = std::make_unique<ScenarioRunner>(*engine_, out_, err_);
        setUpRunner(*runner_);
    }
    // Runs frames until `done` (giving the loopback server real time to answer).
    bool frameUntil(const std::function<bool()>& done) {
        // Gives up after 3000 frames. With a pause of at least 0.5 ms after each, that leaves the
        // server at least 1.5 s of real time.
        for (int i = 0; i < 3000 && !done(); ++i) {
            runner_->execute("frame");
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Asked once more so that a condition met by the very last frame still counts. `done` is
        // therefore called again after it has been true and must have no side effects.
        return done();
    }
    // Returns only what this script printed, because out_ is emptied first. The runner itself
    // lives on between calls, so stream targets such as `print log` continue where the previous
    // script left them. A failing script marks the test as failed but does not stop it.
    std::string run(const std::string& script) {
        out_.str("");
        std::istringstream in(script);
        EXPECT_TRUE(runner_->run(in, "test.scenario")) << err_.str();
        return out_.str();
    }

    test::TempDir data_;
    test::TempDir packaged_;
    // Initialised from packaged_, so it must stay declared after it.
    std::filesystem::path assets_ = packaged_ / "assets";
    test::HttpServer server_;
    std::unique_ptr<Engine> engine_;
    std::ostringstream out_, err_;
    std::unique_ptr<ScenarioRunner> runner_;
};

// Checks three stages with one runner: the first frame, the end of the download chain, and the
// promotion screen over the main menu. The last script ends with `print web` and expects no line
// from it: the five requests were already printed, and the promotion screen makes no new one. Its
// store link takes com.example.f from the picture's address, and the search link takes its
// publisher from AO_N.
TEST_F(RunnerSetupTest, PrintsTheConfigurationOfAnOnlineRun) {
    // The temporary stream closes at the end of this statement, so the document is complete on
    // disk before start(). It carries the addresses of the two served documents, and a Flurry_ID
    // that differs from the global one, so the output shows which of them is used.
    std::ofstream(assets_ / "Data.xml") << encrypted("AO_UR='" + server_.url("/account.txt") + "' GO_UR='" +
                                                     server_.url("/global.txt") +
                                                     "' AO_N='Wreck Studio' Flurry_ID='key-1'");
    // The empty name in the middle is deliberate: it must keep its place, so order 1 becomes fb,
    // an empty entry, unity. The four entries it had before are replaced as a whole, not merged.
    server_.route("/account.txt", encrypted("Inster_GPAdOrder='fb,,unity'"));
    server_.route("/global.txt",
                  encrypted("CheckAdmb='false' Video_AdOrder='applovin' Flurry_ID='key-2' CheckAdIcon='true' PakgeA='" +
                            server_.url("/i/com.example.a.png") + "' PakgeB='" + server_.url("/i/com.example.b.png") +
                            "' FULAdA='" + server_.url("/f/com.example.f.jpg") + "' AO_N='Wreck Studio'"));
    const std::string& picture = test::twoPixelPngText();
    // All three addresses serve the same PNG, even the one ending in .jpg. The saved names come
    // from the last part of the address without its extension: /i/com.example.a.png becomes
    // com.example.a#icon.png and /f/com.example.f.jpg becomes com.example.f%fulladd.png.
    for (const char* path : {"/i/com.example.a.png", "/i/com.example.b.png", "/f/com.example.f.jpg"})
        server_.route(path, picture, 200, "image/png");

    start(Reachability::lan);
    // After one frame no served document has been applied: order 1 still has its four entries, and
    // the empty icon list prints no line at all.
    EXPECT_EQ(run("frame\nprint scene\nprint iconlist\nprint adorder\n"),
              "scene = Splash\n"
              "adorder = 0 0 admob\nadorder = 0 1 unity\nadorder = 0 2 fb\nadorder = 0 3 adcolony\n"
              "adorder = 1 0 fb\nadorder = 1 1 unity\nadorder = 1 2 admob\nadorder = 1 3 adcolony\n"
              "adorder = 2 0 unity\nadorder = 2 1 fb\nadorder = 2 2 adcolony\n"
              "adorder = 3 0 unity\nadorder = 3 1 admob\nadorder = 3 2 adcolony\nadorder = 3 3 applovin\n");
    // The controller may not exist yet, hence the null check. Both flags are awaited because the
    // checks below expect the icons and the full-screen picture to be on disk already.
    ASSERT_TRUE(frameUntil([] {
        const ReaderXMLController* c = ReaderXMLController::instance.get();
        return c && c->icon_iterate && c->fullinters_iterate;
    }));

    // The splash may have handed over to the main menu meanwhile; its start is not the chain's.
    std::string chainLog;
    // Only these three exact lines are dropped, with their "log = " prefix. Any other unexpected
    // line stays in chainLog and fails the comparison.
    std::istringstream logLines(run("print log\n"));
    for (std::string line; std::getline(logLines, line);)
        if (line != "log = info: Music :0" && line != "log = info: Sound :0" && line != "log = error: JavaObject异常")
            chainLog += line + "\n";
    // The order matters: packaged document, account document, global document. Only key-2 is
    // logged, never key-1 from the packaged one.
    EXPECT_EQ(chainLog, "log = info: localcomplete\nlog = info: Accountcomplete\nlog = info: Flurry_Id-key-2\n"
                        "log = info: globalcomplete\n");
    // The `web` lines show the order of the requests: account, global, the two icons, then the
    // full-screen picture. Orders 0, 2 and 3 read as they did after the first frame, although the
    // global document names a Video_AdOrder.
    EXPECT_EQ(run("print adorder\nprint iconlist\nprint fulllist\nprint files\nprint web\nprint ads\n"
                  "print store StartAppID\nprint value ReaderXMLController.is_ParsingDone\n"),
              "adorder = 0 0 admob\nadorder = 0 1 unity\nadorder = 0 2 fb\nadorder = 0 3 adcolony\n"
              "adorder = 1 0 fb\nadorder = 1 1 \nadorder = 1 2 unity\n" // the account's order; the global one is off
              "adorder = 2 0 unity\nadorder = 2 1 fb\nadorder = 2 2 adcolony\n"
              "adorder = 3 0 unity\nadorder = 3 1 admob\nadorder = 3 2 adcolony\nadorder = 3 3 applovin\n"
              "iconlist = " +
                  server_.url("/i/com.example.a.png") +
                  "\n"
                  "iconlist = " +
                  server_.url("/i/com.example.b.png") +
                  "\n"
                  "fulllist = " +
                  server_.url("/f/com.example.f.jpg") +
                  "\n"
                  "files = com.example.a#icon.png\nfiles = com.example.b#icon.png\nfiles = com.example.f%fulladd.png\n"
                  "web = " +
                  server_.url("/account.txt") + "\nweb = " + server_.url("/global.txt") +
                  "\n"
                  "web = " +
                  server_.url("/i/com.example.a.png") + "\nweb = " + server_.url("/i/com.example.b.png") +
                  "\n"
                  "web = " +
                  server_.url("/f/com.example.f.jpg") +
                  "\n"
                  "ads = analytics start key-2\n"
                  "store StartAppID = \n"
                  "value ReaderXMLController.is_ParsingDone = true\n");

    // The promotion screen over the main menu, its ad button, the store links, then closing.
    EXPECT_EQ(run("scene Main Menu\nopen FullScrenInstertitial\nprint scenes\n"
                  "print value FullScreen_IntersController.temp_addpackage\n"
                  "call FullScreen_IntersController.on_ClickAdButton\ncall ReaderXMLController.moreapps_Link\n"
                  "call ReaderXMLController.rateus_Link\nprint urls\nback\nframe\nprint scenes\nprint web\n"),
              "scenes = Main Menu,FullScrenInstertitial\n"
              "value FullScreen_IntersController.temp_addpackage = com.example.f\n"
              "urls = market://details?id=com.example.f\nurls = market://search?q=pub:Wreck Studio\n"
              "urls = market://details?id=" +
                  std::string(App::packageId()) +
                  "\n"
                  "scenes = Main Menu\n");
}

// Empty lists print no line, so the whole output is the one log line about the missing document.
// The assets folder itself exists; only Data.xml is absent.
TEST_F(RunnerSetupTest, ListsAreEmptyBeforeAnythingIsRead) {
    start(Reachability::none); // no packaged document at all
    EXPECT_EQ(run("frame\nprint iconlist\nprint fulllist\nprint adorder\nprint files\nprint log\n"),
              "log = error: configuration document " + (assets_ / "Data.xml").string() + " is missing or not a file\n");
}

} // namespace
} // namespace wp

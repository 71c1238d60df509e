// The full-screen promotion screen over another scene: when it closes at once, which cached
// picture it shows, the ad button, closing by button and Back key, and a failed download.
#include "adconfig/full_screen_inters_controller.h"

#include "platform/image.h"
#include "tests/adconfig/config_fixture.h"
#include "tests/support/picture_bombs.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace wp::test {
namespace {

// Opens the full-screen promotion scene on top of the menu and checks which picture it shows and
// what closes it. Most tests begin with a run whose full-screen walk has already finished or
// failed, since the flags and files that it leaves decide what the screen does. They then open the
// screen, poll its image or the log, and close it through its button or the Back key. Some tests
// change the cached file or the server's answer between the walk and the opening, to send the
// screen down its download or refusal path.
class FullScreenTest : public ConfigTest {
protected:
    std::string fullPath(char letter) const { return std::string("/full/com.example.") + letter + ".png"; }

    // An online run whose global document lists these full-screen pictures (served unless told
    // otherwise), run until the full-screen walk has stopped.
    void startWithPictures(const std::string& letters, const std::string& served) {
        packageLocal({{"AO_UR", server_.url("/account.txt")}, {"GO_UR", server_.url("/global.txt")}});
        serve("/account.txt", {});
        Attributes global = {{"CheckAdIcon", "true"}};
        // The attribute letter follows the position and the package follows the given letter: "g"
        // alone becomes FULAdA with a link to com.example.g. A letter missing from `served` gets
        // no route, so the walk stops at it.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            global.emplace_back(std::string("FULAd") + char('A' + i), server_.url(fullPath(letters[i])));
            if (served.find(letters[i]) != std::string::npos)
                server_.route(fullPath(letters[i]), pngBytes(), 200, "image/png");
        }
        serve("/global.txt", global);
        startRun();
        // The singleton lives on after its own scene is replaced, which the calls of config()
        // below depend on.
        engine_->loadScene("Menu");
        ASSERT_TRUE(runUntil([&] { return config().is_ParsingDone; }));
        // 200 frames are about 3.3 s.
        runFrames(200); // the walk starts 3 s after the global document
        // Either outcome ends the wait: the walk has passed the whole list, or it has logged its
        // failure. A failed assertion leaves only this helper, and the test that called it goes
        // on.
        ASSERT_TRUE(runUntil([&] { return config().fullinters_iterate || loggedIconError(); }));
    }
    bool loggedIconError() const {
        const auto texts = logTexts();
        // The walk's message has a capital "I" and a full stop. The screen's own failure reads
        // "error: icon not find", so the two cannot be mistaken for each other.
        return std::find(texts.begin(), texts.end(), "error: Icon not find.") != texts.end();
    }
    bool screenLoaded() const {
        const auto& scenes = engine_->loadedScenes();
        return std::any_of(scenes.begin(), scenes.end(),
                           [](const auto& s) { return s->name() == "FullScrenInstertitial"; });
    }
    void open() {
        engine_->loadSceneAdditive("FullScrenInstertitial");
        engine_->tick(frame);
    }
    // Has to find the controller on an inactive object too, because a failed download switches
    // that object off and the test for it still asks here.
    FullScreen_IntersController* screen() const { return engine_->findFirst<FullScreen_IntersController>(true); }
    // Null while the screen is not loaded, so a polling condition must test it before it looks at
    // the image.
    RawImage* display() const { return screen() ? screen()->gameObject().getComponent<RawImage>() : nullptr; }
    void click(const char* button) { engine_->find(button)->getComponent<Button>()->click(); }
    // Opens the screen, waits for its picture and returns the package shown.
    std::string openAndShow() {
        open();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(runUntil([&] { return display() && display()->enabled(); }));
        // The served picture is 2 pixels wide, so this shows that the texture came from it.
        EXPECT_EQ(display()->texture->width, 2);
        return screen()->temp_addpackage;
    }
    void close() {
        click("CloseButton");
        engine_->tick(frame);
        ASSERT_FALSE(screenLoaded());
    }
};

TEST_F(FullScreenTest, ClosesAtOnceUntilTheConfigurationIsComplete) {
    packageLocal({{"CheckAdIcon", "true"}});
    startRun({.reachability = Reachability::none});
    engine_->loadScene("Menu");
    engine_->tick(frame);
    open();
    EXPECT_FALSE(screenLoaded());
    // The menu stays the active scene, since the screen was only added to it.
    EXPECT_EQ(engine_->activeSceneName(), "Menu");

    // Complete, but ads switched off, or cross-promotion off: closed as well.
    config().is_ParsingDone = true;
    config().checkAdIcon = true;
    config().Ads_Purchase = true;
    open();
    EXPECT_FALSE(screenLoaded());
    // Puts the first reason back, so that only the cross-promotion switch can close the screen in
    // the last case.
    config().Ads_Purchase = false;
    config().checkAdIcon = false;
    open();
    EXPECT_FALSE(screenLoaded());
}

TEST_F(FullScreenTest, StaysOpenWithoutAPictureWhileNothingIsCached) {
    // Both pictures are listed and neither is served, so the walk fails at a and caches nothing.
    startWithPictures("ab", "");
    EXPECT_FALSE(config().fullinters_firstload);
    open();
    runFrames(30);
    ASSERT_TRUE(screenLoaded());
    EXPECT_FALSE(display()->enabled());
    EXPECT_EQ(screen()->temp_iconurl, "");
    close();
}

TEST_F(FullScreenTest, ShowsTheFirstPictureWhileTheWalkStoppedEarly) {
    startWithPictures("ab", "a");
    ASSERT_TRUE(config().fullinters_firstload);
    ASSERT_FALSE(config().fullinters_iterate);
    // Opened five times, because a random choice could land on a once by luck. While the walk has
    // not reached its end, b must not be chosen, as it is not in the cache.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(openAndShow(), "com.example.a");
        EXPECT_EQ(screen()->temp_iconurl, server_.url(fullPath('a')));
        close();
    }
    EXPECT_EQ(server_.requestCount(fullPath('a')), 1u); // shown from the cache
}

TEST_F(FullScreenTest, ShowsEachCachedPictureAtRandom) {
    startWithPictures("abc", "abc");
    std::set<std::string> shown;
    // Stops as soon as all three have been seen. With equal chances, 40 openings would miss one of
    // them about 3 times in 10 million, so the limit hardly ever fails a working choice.
    for (int i = 0; i < 40 && shown.size() < 3; ++i) {
        shown.insert(openAndShow());
        close();
    }
    EXPECT_EQ(shown, (std::set<std::string>{"com.example.a", "com.example.b", "com.example.c"}));
}

TEST_F(FullScreenTest, AdButtonOpensTheStorePageAndBackKeyCloses) {
    startWithPictures("g", "g");
    EXPECT_EQ(openAndShow(), "com.example.g");
    click("AdButton");
    EXPECT_EQ(engine_->app().openedUrls(), std::vector<std::string>{"market://details?id=com.example.g"});
    // A frame passes before the check, to show that the ad button leaves the screen open.
    engine_->tick(frame);
    EXPECT_TRUE(screenLoaded());

    engine_->input().pressBack();
    engine_->tick(frame);
    EXPECT_FALSE(screenLoaded());
    EXPECT_EQ(engine_->activeSceneName(), "Menu");
}

TEST_F(FullScreenTest, DownloadsAPictureMissingFromTheCache) {
    startWithPictures("a", "a");
    // Removed after the walk, so the flags still report a cached picture while the file is gone.
    std::filesystem::remove(data_ / "com.example.a%fulladd.png");
    EXPECT_EQ(openAndShow(), "com.example.a");
    // One request by the walk and one by the screen, which also puts the file back into the cache.
    EXPECT_EQ(server_.requestCount(fullPath('a')), 2u);
    EXPECT_TRUE(std::filesystem::exists(data_ / "com.example.a%fulladd.png"));
    close();
}

TEST_F(FullScreenTest, AFailedDownloadHidesThePictureAndOnlyTheButtonCloses) {
    startWithPictures("a", "a");
    std::filesystem::remove(data_ / "com.example.a%fulladd.png");
    // The walk has already had its good answer; only the screen's request meets this one.
    server_.route(fullPath('a'), "gone", 404);
    open();
    ASSERT_TRUE(runUntil([&] { return !screen()->gameObject().activeSelf(); }));
    const auto texts = logTexts();
    // Guards the index below: with fewer than two entries the unsigned subtraction would wrap
    // round to a huge number.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "error: icon not find");
    EXPECT_EQ(texts.back(),
              "error: promotion picture " + server_.url(fullPath('a')) + " cannot be fetched: HTTP/1.1 404 Not Found");
    EXPECT_TRUE(screenLoaded());

    engine_->input().pressBack(); // the per-frame check stopped with the object
    engine_->tick(frame);
    EXPECT_TRUE(screenLoaded());
    // The close button sits on an object of its own, so it still works while the picture's object
    // is inactive.
    close();
}

TEST_F(FullScreenTest, APictureDeclaringMoreThan4096PixelsIsNotShown) {
    startWithPictures("a", "a");
    std::filesystem::remove(data_ / "com.example.a%fulladd.png");
    server_.route(fullPath('a'), pngDeclaring(16000, 16000), 200, "image/png");
    open();
    // Until the download has been answered, read and decoded, however long the machine takes.
    const std::string refused = "error: promotion picture " + server_.url(fullPath('a')) +
                                " cannot be shown: the picture is 16000x16000 pixels, above 4096x4096";
    ASSERT_TRUE(runUntil([&] {
        const auto texts = logTexts();
        return std::find(texts.begin(), texts.end(), refused) != texts.end();
    }));
    // Further frames after the refusal, in which the image must stay off.
    runFrames(30);
    EXPECT_FALSE(display()->enabled());
    close();
}

TEST_F(FullScreenTest, ACachedPictureThatInflatesPastItsSizeIsRefused) {
    startWithPictures("a", "a");
    const auto cached = data_ / "com.example.a%fulladd.png";
    {
        // The inner block closes the stream, so the whole file is on disk before the screen opens
        // it.
        std::ofstream out(cached, std::ios::binary | std::ios::trunc);
        // A file that declares a single pixel but unpacks to 2 GiB. The 64-bit type is needed
        // because 2 << 30 does not fit a 32-bit int.
        out << pngInflatingTo(1, 1, std::uint64_t{2} << 30);
    }
    open();
    // The message names the file and not the link, as the picture came from the cache. The 5 bytes
    // are one row: a filter byte and four bytes for its single pixel.
    const std::string refused = "error: promotion picture " + cached.string() +
                                " cannot be shown: the image data inflates past the 5 bytes that its declared 1x1 "
                                "picture needs";
    ASSERT_TRUE(runUntil([&] {
        const auto texts = logTexts();
        return std::find(texts.begin(), texts.end(), refused) != texts.end();
    }));
    EXPECT_FALSE(display()->enabled());
    EXPECT_TRUE(screenLoaded());
    close();
}

} // namespace
} // namespace wp::test

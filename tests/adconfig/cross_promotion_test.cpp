// Cross-promotion: package names of links, the promotion lists (installed apps skipped), the two
// cache walks over real HTTP across runs, cache file names that stay inside the data folder, and
// the store links.
#include "adconfig/picture_cache.h"
#include "adconfig/reader_xml_controller.h"

#include "tests/adconfig/config_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace wp::test {
namespace {

// Runs the configuration singleton against the loopback server and checks what its two cache walks
// fetch, write and log, next to direct checks of the package-name and file-name functions and the
// store links. The walk tests first route an account document, a global document and the pictures,
// then start a run and poll the singleton's flags until a walk has ended. The data folder, the
// server's request record and the log outlive a run, so a second run in one test sees what the
// first one cached. Each index into this array names one link: its letter ends the attribute name
// and, in lower case, the package.
const char letters[] = "ABCDEFGHIJ";

TEST(GetPackage, TakesTheLastSegmentUpToTheLastEndKey) {
    struct Case {
        const char* link;
        const char* endkey;
        // An empty optional means that the link yields no package, while an empty string means
        // that the end key was found with nothing before it. The table keeps the two results
        // apart.
        std::optional<std::string> package;
    };
    // Only the text after the last "/" counts, cut at the last end key within it. In the second
    // link that text is "com.x.y.jpeg?v=1", and cutting at its last "." leaves "com.x.y" and drops
    // the query too. The third link has no file extension, so it loses the last part of the
    // package itself.
    const Case cases[] = {
        {"http://h/icons/com.example.game.png", ".", "com.example.game"},
        {"https://h/a.b/c.d/com.x.y.jpeg?v=1", ".", "com.x.y"},
        {"http://h/com.example.game", ".", "com.example"},
        {"http://h.example/noext", ".", std::nullopt}, // "." only before the last "/"
        {"com.example.game.png", ".", std::nullopt},   // no "/"
        {"", ".", std::nullopt},
        {"http://h/.png", ".", ""},
        {"http://h/x#icon.png", "#icon", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReaderXMLController::Get_package(c.link, c.endkey), c.package) << c.link;
}

TEST(CachedPictureName, StaysAPlainNameInsideTheDataFolder) {
    EXPECT_EQ(cachedPictureName("com.example.game", "#icon"), "com.example.game#icon.png");
    EXPECT_EQ(cachedPictureName("com.example.game", "%fulladd"), "com.example.game%fulladd.png");
    // The explicit length 3 keeps the NUL byte inside the string; without it the text would end at
    // "a". Two dots in a row are refused even inside a name such as "a..b", where they could not
    // climb out of a folder.
    const std::vector<std::string> unsafe = {"", "..", "a/b", "..\\evil", "a..b", std::string("a\0b", 3), "/abs"};
    for (const std::string& package : unsafe)
        EXPECT_EQ(cachedPictureName(package, "#icon"), std::nullopt) << package;
    // The suffix is checked as well, so a good package name cannot carry a separator in behind it.
    EXPECT_EQ(cachedPictureName("com.a", "/x"), std::nullopt);
}

class CrossPromotionTest : public ConfigTest {
protected:
    // Adding 32 turns an ASCII capital into its small letter, for example 'A' (65) into 'a' (97),
    // so iconUrl('A') ends in "/icons/com.example.a.png". Pass capitals only.
    std::string iconUrl(char letter) const {
        return server_.url(std::string("/icons/com.example.") + char(letter + 32) + ".png");
    }
    std::string fullUrl(char letter) const {
        return server_.url(std::string("/full/com.example.") + char(letter + 32) + ".jpg");
    }
    static std::string iconFile(char letter) { return std::string("com.example.") + char(letter + 32) + "#icon.png"; }

    // An online chain whose global document switches cross-promotion on with `icons` icon links
    // and `fulls` full-screen links, each served as a picture.
    void servePromotion(int icons, int fulls, const Attributes& extra = {}) {
        // The packaged document only points to the other two. The account document carries no
        // attributes, so the switch and the links can come only from the global one. Call this
        // before startRun, because the packaged document must be on disk when the singleton
        // starts.
        packageLocal({{"AO_UR", server_.url("/account.txt")}, {"GO_UR", server_.url("/global.txt")}});
        serve("/account.txt", {});
        Attributes global = {{"CheckAdIcon", "true"}};
        // The letter array holds ten letters, so counts above 10 would run into its terminator and
        // then past its end.
        for (int i = 0; i < icons; ++i) {
            global.emplace_back(std::string("Pakge") + letters[i], iconUrl(letters[i]));
            server_.route(std::string("/icons/com.example.") + char(letters[i] + 32) + ".png", pngBytes(), 200,
                          "image/png");
        }
        for (int i = 0; i < fulls; ++i) {
            global.emplace_back(std::string("FULAd") + letters[i], fullUrl(letters[i]));
            server_.route(std::string("/full/com.example.") + char(letters[i] + 32) + ".jpg", pngBytes(), 200,
                          "image/png");
        }
        global.insert(global.end(), extra.begin(), extra.end());
        serve("/global.txt", global);
    }
    // Counts across all runs of a test, because the server belongs to the fixture and not to the
    // engine that startRun replaces.
    std::size_t iconRequests() const {
        std::size_t n = 0;
        for (const std::string& path : server_.requestedPaths())
            n += path.starts_with("/icons/");
        return n;
    }
};

TEST_F(CrossPromotionTest, TenIconsAreCachedOnceInListOrder) {
    servePromotion(10, 0);
    startRun();
    // The lambda asks for the singleton again at each poll instead of keeping a reference, which
    // would dangle after the next startRun.
    ASSERT_TRUE(runUntil([&] { return config().icon_iterate; }));

    std::vector<std::string> expected;
    expected.reserve(10);
    for (int i = 0; i < 10; ++i)
        expected.push_back(iconFile(letters[i]));
    EXPECT_EQ(cachedFiles(), expected);
    // The cached file names come back sorted, so they cannot show the order of the downloads. The
    // server's record of paths can.
    std::vector<std::string> order;
    for (const std::string& path : server_.requestedPaths())
        if (path.starts_with("/icons/"))
            order.push_back(path);
    ASSERT_EQ(order.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(order[i], std::string("/icons/com.example.") + char(letters[i] + 32) + ".png");
    std::ifstream cached(data_ / iconFile('C'), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cached), {}), pngBytes());
    EXPECT_TRUE(config().icon_firstload);
    EXPECT_EQ(config().iterateicon, 10);
    EXPECT_FALSE(config().fullinters_firstload); // an empty full-screen list leaves its flags alone
    EXPECT_FALSE(config().fullinters_iterate);

    // The next run finds every picture in the cache and passes the whole list in one frame.
    startRun();
    ASSERT_TRUE(runUntil([&] { return config().is_ParsingDone; }));
    ASSERT_TRUE(runUntil([&] { return config().icon_firstload; }));
    EXPECT_TRUE(config().icon_iterate);
    // Still the ten requests of the first run: the second walk added none.
    EXPECT_EQ(iconRequests(), 10u);
    EXPECT_EQ(cachedFiles().size(), 10u);
}

TEST_F(CrossPromotionTest, AFailedDownloadStopsOnlyItsWalk) {
    servePromotion(5, 2);
    // Replaces the picture that servePromotion had routed for c, the third of the five links.
    server_.route("/icons/com.example.c.png", "missing", 404);
    startRun();
    // The icon walk never sets its own end flag here, so the test waits for the full-screen walk.
    // The 60 frames after it give the icon walk another second of game time in which a wrong step
    // on to d would show.
    ASSERT_TRUE(runUntil([&] { return config().fullinters_iterate; }));
    runFrames(60);

    // Within one package the icon sorts before the full-screen picture, because '#' comes before
    // '%' in ASCII.
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"com.example.a#icon.png", "com.example.a%fulladd.png",
                                                       "com.example.b#icon.png", "com.example.b%fulladd.png"}));
    EXPECT_TRUE(config().icon_firstload);
    EXPECT_FALSE(config().icon_iterate);
    // The counter stays at the zero-based place of the link that failed: a is 0, b is 1 and c is
    // 2. A walk that reaches the end leaves it at the length of the list, as the 10 in the test
    // above shows.
    EXPECT_EQ(config().iterateicon, 2);
    EXPECT_EQ(server_.requestCount("/icons/com.example.d.png"), 0u);
    EXPECT_TRUE(config().fullinters_firstload);
    const auto texts = logTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "error: Icon not find."), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "error: promotion picture " + server_.url("/icons/com.example.c.png") +
                             " cannot be fetched: HTTP/1.1 404 Not Found"),
              1);
}

TEST_F(CrossPromotionTest, APictureAbove8MiBIsRefusedAndStopsItsWalk) {
    servePromotion(3, 1);
    // One byte more than 8 MiB (8 << 20 is 8388608), so the body is the smallest one beyond the
    // limit.
    server_.routeWithoutLength("/icons/com.example.b.png", std::string((8 << 20) + 1, 'x'));
    startRun();
    ASSERT_TRUE(runUntil([&] { return config().fullinters_iterate; }));
    ASSERT_TRUE(runUntil([&] { return engine_->web().inFlight() == 0; })); // the 8 MiB have been read
    runFrames(60);

    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"com.example.a#icon.png", "com.example.a%fulladd.png"}));
    EXPECT_EQ(config().iterateicon, 1);
    const auto texts = logTexts();
    // The iterator points into the local copy of the log, which therefore has to be kept in a
    // variable. The reason is expected in the entry right after this one, so the test first makes
    // sure that such an entry exists.
    const auto refused = std::find(texts.begin(), texts.end(), "error: Icon not find.");
    ASSERT_NE(refused, texts.end());
    ASSERT_NE(refused + 1, texts.end());
    EXPECT_TRUE(refused[1].starts_with("error: promotion picture " + server_.url("/icons/com.example.b.png") +
                                       " cannot be fetched: too large"))
        << refused[1];
}

TEST_F(CrossPromotionTest, WalksWaitForTheirDelayAfterTheGlobalDocument) {
    servePromotion(1, 1);
    startRun();
    ASSERT_TRUE(runUntil([&] { return config().is_ParsingDone; }));
    // 50 frames of 1/60 s are about 0.83 s.
    runFrames(50); // under 1 s of game time
    EXPECT_EQ(iconRequests(), 0u);
    ASSERT_TRUE(runUntil([&] { return config().icon_iterate; }));
    EXPECT_FALSE(config().fullinters_firstload); // its walk starts 3 s after the global document
    ASSERT_TRUE(runUntil([&] { return config().fullinters_iterate; }));
}

TEST_F(CrossPromotionTest, InstalledAppsAreNeitherListedNorDownloaded) {
    servePromotion(3, 2);
    // Package b appears in both lists and must vanish from both, while "com.other" matches no link
    // and must change nothing.
    startRun({.platform = AppPlatform::android, .installed = {"com.example.b", "com.other"}});
    ASSERT_TRUE(runUntil([&] { return config().icon_iterate && config().fullinters_iterate; }));
    EXPECT_EQ(config().Iconlist, (std::vector<std::string>{iconUrl('A'), iconUrl('C')}));
    EXPECT_EQ(config().FullInst_list, (std::vector<std::string>{fullUrl('A')}));
    EXPECT_EQ(server_.requestCount("/icons/com.example.b.png"), 0u);
    EXPECT_EQ(server_.requestCount("/full/com.example.b.jpg"), 0u);
    EXPECT_EQ(cachedFiles(), (std::vector<std::string>{"com.example.a#icon.png", "com.example.a%fulladd.png",
                                                       "com.example.c#icon.png"}));
}

TEST_F(CrossPromotionTest, ListsSkipLinksWithoutAUsablePackageName) {
    packageLocal({});
    // Without a network and with an empty packaged document, the links set below are the only ones
    // that the lists can be built from.
    startRun({.reachability = Reachability::none});
    ReaderXMLController& c = config();
    c.ICON_AdA = "http://h/com.a.png";
    c.ICON_AdB = "";
    c.ICON_AdC = "no-slash.png";
    c.ICON_AdD = "http://h/noextension";
    c.ICON_AdE = "http://h/..%2f..%2fescape..png";
    c.ICON_AdF = "http://h/..\\escape.png";
    c.ICON_AdG = "http://h/.png";
    c.ICON_AdH = "file:///home/user/com.secret.png";
    c.ICON_AdI = "ftp://h/com.i.png";
    // The same link as the first one: duplicates are kept, so it appears twice in the expected
    // list.
    c.ICON_AdJ = "http://h/com.a.png";
    c.Fullscreen_AdF = "http://h/com.f.png";
    c.add_icon_inList();
    EXPECT_EQ(c.Iconlist, (std::vector<std::string>{"http://h/com.a.png", "http://h/com.a.png"}));
    EXPECT_EQ(c.FullInst_list, (std::vector<std::string>{"http://h/com.f.png"}));
    const auto texts = logTexts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.starts_with("error: promotion link "); }),
              5);
}

TEST_F(CrossPromotionTest, AWalkNeverWritesOutsideTheDataFolder) {
    packageLocal({});
    startRun({.reachability = Reachability::none});
    ReaderXMLController& c = config();
    // The walk does nothing while this switch is off, and the checks below would then pass without
    // testing the link.
    c.checkAdIcon = true;
    c.Iconlist = {server_.url("/x/..%2f..%2fevil..png")}; // as if the list had been edited
    // The picture is really served, so an empty cache cannot be explained by a failed download.
    server_.route("/x/..%2f..%2fevil..png", pngBytes());
    c.save_Adicon();
    runFrames(10);
    EXPECT_EQ(server_.requestedPaths().size(), 0u);
    EXPECT_TRUE(cachedFiles().empty());
    EXPECT_FALSE(c.icon_firstload);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the newest entry begins with this text.
    EXPECT_EQ(logTexts().back().rfind("error: promotion link ", 0), 0u);

    // Nor copies a local file that a document names.
    const std::filesystem::path secret = packaged_ / "com.secret.png";
    // A real picture that exists outside the data folder, so a walk that followed the link would
    // have something to copy.
    writeFile(secret, pngBytes());
    c.Iconlist = {"file://" + secret.string()};
    c.save_Adicon();
    runFrames(10);
    EXPECT_TRUE(cachedFiles().empty());
    EXPECT_TRUE(engine_->web().requestedUrls().empty());
    EXPECT_NE(logTexts().back().find("is not an http:// or https:// link"), std::string::npos);
}

TEST_F(CrossPromotionTest, AWalkWithoutAListOrSwitchChangesNothing) {
    servePromotion(0, 0);
    startRun();
    ASSERT_TRUE(runUntil([&] { return config().is_ParsingDone; }));
    // 240 frames are 4 s of game time, past the start of both walks, at 1 s and 3 s.
    runFrames(240);
    EXPECT_FALSE(config().icon_firstload);
    EXPECT_FALSE(config().icon_iterate);
    EXPECT_FALSE(config().fullinters_iterate);

    // The opposite case: the list has a link but the switch is off. The walk is called directly,
    // with no delay to wait for.
    config().Iconlist = {iconUrl('A')};
    config().checkAdIcon = false;
    config().save_Adicon();
    runFrames(30);
    EXPECT_EQ(iconRequests(), 0u);
}

TEST_F(CrossPromotionTest, StoreLinksOpenThroughTheSystem) {
    packageLocal({{"AO_N", "Wreck Studio"}});
    startRun({.reachability = Reachability::none});
    config().moreapps_Link();
    config().Account_Name.clear();
    config().moreapps_Link();
    config().rateus_Link();
    // The account name goes into the link as it is, with its space, and a cleared name still opens
    // a search with nothing after "pub:".
    EXPECT_EQ(engine_->app().openedUrls(),
              (std::vector<std::string>{"market://search?q=pub:Wreck Studio", "market://search?q=pub:",
                                        "market://details?id=" + std::string(App::packageId())}));
}

} // namespace
} // namespace wp::test

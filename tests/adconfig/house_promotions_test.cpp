// House ads promote the games of the promotion lists whose pictures are cached.
#include "tests/adconfig/config_fixture.h"

#include "platform/ads.h"

namespace wp::test {
namespace {

// Checks how the singleton turns its two link lists and the cached files into promotions, and that
// a loaded interstitial then uses them. The lists and files are set by hand in an offline run, so
// no walk or download takes part.
class HousePromotionsTest : public ConfigTest {};

TEST_F(HousePromotionsTest, CachedPicturesOfTheListedGamesInListOrder) {
    startRun({.reachability = Reachability::none});
    ReaderXMLController& c = config();
    c.FullInst_list = {"http://h/full/com.example.b.png", "http://h/full/com.example.a.png"};
    // Game a is in both lists and must give one entry with both pictures, at its place in the
    // full-screen list. Game c has only an icon and follows after.
    c.Iconlist = {"http://h/icon/com.example.a.png", "http://h/icon/com.example.c.png",
                  "http://h/icon/com.example.d.png"};
    writeFile(data_ / "com.example.b%fulladd.png", pngBytes());
    writeFile(data_ / "com.example.a%fulladd.png", pngBytes());
    writeFile(data_ / "com.example.a#icon.png", pngBytes());
    writeFile(data_ / "com.example.c#icon.png", pngBytes());

    const std::vector<Promotion> promotions = c.housePromotions();
    ASSERT_EQ(promotions.size(), 3u) << "d has no cached picture";
    EXPECT_EQ(promotions[0].package, "com.example.b");
    EXPECT_EQ(promotions[0].picture, data_ / "com.example.b%fulladd.png");
    EXPECT_TRUE(promotions[0].icon.empty());
    EXPECT_EQ(promotions[1].package, "com.example.a");
    EXPECT_EQ(promotions[1].icon, data_ / "com.example.a#icon.png");
    EXPECT_EQ(promotions[2].package, "com.example.c");
    EXPECT_TRUE(promotions[2].picture.empty());

    // The ad clients take them: a filled interstitial promotes the first game with a picture.
    AdNetworks& networks = engine_->extension<AdNetworks>();
    networks.setFill(AdFill::parse("fill"));
    // The ad is given no promotion here, so its content can come only from the singleton's lists.
    auto ad = std::make_shared<fb::InterstitialAd>("x");
    ad->load();
    EXPECT_EQ(ad->content().package, "com.example.b");
    EXPECT_EQ(ad->content().storeUrl(), "market://details?id=com.example.b");
}

} // namespace
} // namespace wp::test

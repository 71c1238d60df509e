// Level records: stars from the share of the countdown used, best-only writes through a real
// win, the "New best" line of the success panel, and the text under a level button.
#include "gameplay/level_records.h"

#include "tests/gameplay/level_fixture.h"

namespace wp {
namespace {

using test::LevelTest;

TEST(LevelRecords, StarsFollowTheShareOfTheCountdownUsed) {
    struct Case {
        float used, limit;
        int stars;
    };
    for (const Case c : {Case{0, 300, 3}, Case{120, 300, 3}, Case{120.5f, 300, 2}, Case{210, 300, 2},
                         Case{210.5f, 300, 1}, Case{300, 300, 1}, Case{8, 20, 3}, Case{5, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.used) + " of " + std::to_string(c.limit));
        EXPECT_EQ(starsForWin(c.used, c.limit), c.stars);
    }
}

TEST(LevelRecords, TheButtonLineShowsStarsAndTheBestTime) {
    EXPECT_EQ(levelRecordLine({}), "");
    EXPECT_EQ(levelRecordLine({3, 42'500}), "*** 0:42.5");
    EXPECT_EQ(levelRecordLine({1, 65'349}), "* 1:05.3");
}

class LevelRecordWins : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        customize_ = [this](Scene& s, test::Level& l) {
            newBest_ = &s.create("NewBest");
            newBest_->setActive(false);
            l.manager->newBest = newBest_;
        };
    }
    // Level index 14 in the scene of build index 3 (a 300 s countdown), won after `s` seconds.
    void winAfter(float s) {
        openLevel(14);
        level_.manager->OnMissionStart();
        seconds(s);
        level_.manager->OnSucess();
    }
    GameObject* newBest_ = nullptr;
};

TEST_F(LevelRecordWins, AQuickWinStoresThreeStarsAndItsTimeWithTheCoins) {
    winAfter(60);
    EXPECT_EQ(store().getInt("LevelStars14"), 3);
    EXPECT_NEAR(store().getInt("LevelBestTime14"), 60'000, 20);
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
    EXPECT_TRUE(newBest_->activeSelf());
    EXPECT_FALSE(store().lookup("LevelStars13").has_value());
}

TEST_F(LevelRecordWins, ASlowerWinLowersNeitherStarsNorTimeAndAFasterOneImprovesTheTime) {
    winAfter(100);
    const int best = store().getInt("LevelBestTime14");
    winAfter(250); // one star, slower
    EXPECT_EQ(store().getInt("LevelStars14"), 3);
    EXPECT_EQ(store().getInt("LevelBestTime14"), best);
    EXPECT_FALSE(newBest_->activeSelf());
    EXPECT_EQ(store().getInt("TotalEarning"), 200); // coins still paid
    winAfter(50);
    EXPECT_EQ(store().getInt("LevelStars14"), 3);
    EXPECT_LT(store().getInt("LevelBestTime14"), best);
    EXPECT_TRUE(newBest_->activeSelf());
}

TEST_F(LevelRecordWins, StarsRiseOnALaterBetterWin) {
    winAfter(250);
    EXPECT_EQ(store().getInt("LevelStars14"), 1);
    winAfter(150);
    EXPECT_EQ(store().getInt("LevelStars14"), 2);
}

} // namespace
} // namespace wp

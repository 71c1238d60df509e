// Quality levels: each level up draws more (shadows, anti-aliasing, distance, particles, shine), and an index outside 0
// to 2 is clamped with one log line per new bad index.
#include "desktop/render/render_quality.h"

#include "platform/log.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(RenderQuality, EachLevelUpDrawsMore) {
    const RenderQuality low = renderQualityOf(0), middle = renderQualityOf(1), high = renderQualityOf(2);
    // Size 0 stands for no shadow map at all, so the middle level is checked against zero before
    // the high level is compared with it.
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_GT(middle.shadowMapSize, 0);
    EXPECT_GT(high.shadowMapSize, middle.shadowMapSize);
    // One sample per pixel means no multisampling; this level relies on edgeSmoothing instead.
    EXPECT_EQ(middle.msaaSamples, 1);
    EXPECT_GT(high.msaaSamples, 1);
    EXPECT_FALSE(low.edgeSmoothing);
    EXPECT_TRUE(middle.edgeSmoothing) << "the middle level smooths its edges after the pass";
    EXPECT_LT(low.drawDistance, middle.drawDistance);
    EXPECT_LT(middle.drawDistance, high.drawDistance);
    EXPECT_LT(low.maxParticles, middle.maxParticles);
    EXPECT_LT(middle.maxParticles, high.maxParticles);
    EXPECT_FALSE(middle.shine) << "the middle level spends its frame on smooth edges, not highlights";
    EXPECT_TRUE(high.shine);
}

TEST(RenderQuality, ClampsAnIndexOutsideTheLevelsWithOneLogLine) {
    log::setEcho(false);
    // Log lines outlive a single test, so the counts below hold only from an empty log.
    log::clear();
    QualityChooser chooser;
    EXPECT_EQ(chooser.choose(1).level, 1);
    EXPECT_TRUE(log::lines().empty());
    // The same bad index on three frames running must add one line, not three.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(chooser.choose(7).level, 2);
    // ASSERT stops the test here if the count is wrong, before element 0 is read.
    ASSERT_EQ(log::lines().size(), 1u);
    EXPECT_EQ(log::lines()[0].text, "desktop: quality level 7 is outside 0 to 2; drawing at level 2");
    EXPECT_EQ(chooser.choose(-1).level, 0);
    EXPECT_EQ(chooser.choose(-1).level, 0);
    // -1 differs from the earlier 7, so it adds a second line; its repeat adds none.
    EXPECT_EQ(log::lines().size(), 2u);
    log::setEcho(true);
}

} // namespace
} // namespace wp

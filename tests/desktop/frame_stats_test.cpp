// The F1 statistics: frames per second over the remembered frames and the 99th percentile frame
// time, which one slow frame in a hundred sets and older frames leave.
#include "desktop/frame_stats.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(FrameStats, RateAndTheSlowestOfAHundred) {
    FrameStats s;
    EXPECT_EQ(s.framesPerSecond(), 0);
    EXPECT_EQ(s.p99(), 0);
    for (int i = 0; i < 99; ++i)
        s.add(0.010f);
    s.add(0.050f);
    EXPECT_NEAR(s.framesPerSecond(), 100 / (99 * 0.010f + 0.050f), 1e-3f);
    EXPECT_FLOAT_EQ(s.p99(), 0.010f) << "one slow frame in a hundred is the 1 %, not the 99th percentile";
    s.add(0.050f);
    EXPECT_FLOAT_EQ(s.p99(), 0.050f);
    for (std::size_t i = 0; i < FrameStats::window; ++i)
        s.add(0.020f);
    EXPECT_FLOAT_EQ(s.p99(), 0.020f) << "old frames are forgotten";
    EXPECT_NEAR(s.framesPerSecond(), 50, 1e-3f);
}

} // namespace
} // namespace wp

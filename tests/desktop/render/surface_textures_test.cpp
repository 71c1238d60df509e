// Surface patterns: each tile repeats without a seam, a plain surface is white, and the patterns
// differ from one another and vary within a tile.
#include "desktop/render/surface_textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace wp {
namespace {

// Builds surface tiles with surfaceTexture and shrinks them with halvedTexture, then reads single
// bytes of the RGBA data to judge both. The tile tests sample the green channel through at(),
// which does no bounds checking, so the buffer size is asserted before the seam scan. The halving
// tests make small images with filled(), whose alpha differs from its grey, so a mix-up between
// colour and alpha shows.
constexpr int size = 64;

// Texels are stored row by row, four bytes each. Returning int lets callers subtract two bytes and
// get a negative step.
int at(const Texture& t, int x, int y, int channel) {
    return t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + channel];
}

// Both tile tests loop over this list, so a new patterned surface is covered by them only once it
// is added here. Plain stays out because a flat tile would fail the variation check.
constexpr MeshRenderer::Surface patterned[] = {
    MeshRenderer::Surface::asphalt, MeshRenderer::Surface::concrete, MeshRenderer::Surface::ice,
    MeshRenderer::Surface::water,   MeshRenderer::Surface::paint,    MeshRenderer::Surface::metal,
    MeshRenderer::Surface::wood,    MeshRenderer::Surface::rock,     MeshRenderer::Surface::snow};

TEST(SurfaceTextures, TilesMeetTheirOwnOppositeEdgeWithoutASeam) {
    for (auto surface : patterned) {
        SCOPED_TRACE(static_cast<int>(surface));
        const Texture t = surfaceTexture(surface, size);
        ASSERT_EQ(t.rgba.size(), static_cast<std::size_t>(size * size * 4));
        // Across the wrap the step is no bigger than steps inside the tile.
        int inside = 0, across = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 1; x < size; ++x)
                inside = std::max(inside, std::abs(at(t, x, y, 1) - at(t, x - 1, y, 1)));
            // Column 0 follows column 63 when the tile repeats, so this pair is the step a viewer
            // would see at the seam.
            across = std::max(across, std::abs(at(t, 0, y, 1) - at(t, size - 1, y, 1)));
        }
        EXPECT_LE(across, inside);
    }
}

TEST(SurfaceTextures, PlainIsWhiteAndThePatternsVary) {
    const Texture plain = surfaceTexture(MeshRenderer::Surface::plain, size);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(at(plain, 5, 7, c), 128) << "half brightness: the shader doubles it";
    std::vector<double> means;
    for (auto surface : patterned) {
        const Texture t = surfaceTexture(surface, size);
        double sum = 0, squares = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                sum += at(t, x, y, 1);
                squares += at(t, x, y, 1) * at(t, x, y, 1);
            }
        const double n = size * size, mean = sum / n;
        // This is the standard deviation, the root of the mean square less the squared mean. A
        // tile split evenly between 100 and 104 gives exactly 2 and fails.
        EXPECT_GT(std::sqrt(squares / n - mean * mean), 2.0) << static_cast<int>(surface) << " has a pattern";
        means.push_back(mean);
    }
    EXPECT_NE(surfaceTexture(MeshRenderer::Surface::asphalt, size).rgba,
              surfaceTexture(MeshRenderer::Surface::concrete, size).rgba);
    EXPECT_NE(surfaceTexture(MeshRenderer::Surface::rock, size).rgba,
              surfaceTexture(MeshRenderer::Surface::concrete, size).rgba);
}

// Expects width * height greys, row by row from the top. A grey of 40 becomes 40, 40, 40, 215.
Texture filled(int width, int height, const std::vector<std::uint8_t>& greys) {
    Texture t;
    t.width = width;
    t.height = height;
    for (std::uint8_t g : greys)
        t.rgba.insert(t.rgba.end(), {g, g, g, static_cast<std::uint8_t>(255 - g)});
    return t;
}

// Each row's pair is halved rounding up, then the two rows: the driver's own mipmaps to the byte.
TEST(HalvedTexture, RoundsAsTheDriversMipmapsDo) {
    struct Case {
        std::uint8_t topLeft, topRight, bottomLeft, bottomRight, expected;
    };
    // Rounding up at both stages differs from one rounded average: 254 255 / 0 0 gives 255 and 0,
    // then 128, although the plain mean is 127.25.
    const Case cases[] = {
        {10, 10, 10, 10, 10}, {0, 0, 0, 0, 0}, {255, 255, 255, 254, 255}, {0, 1, 0, 0, 1},    {0, 0, 0, 1, 1},
        {0, 0, 1, 1, 1},      {3, 4, 5, 6, 5}, {100, 50, 0, 0, 38},       {0, 255, 0, 0, 64}, {254, 255, 0, 0, 128},
    };
    for (const Case& c : cases) {
        // The unary plus promotes each byte to int, so it prints as a number and not as a
        // character.
        SCOPED_TRACE(testing::Message() << +c.topLeft << " " << +c.topRight << " / " << +c.bottomLeft << " "
                                        << +c.bottomRight);
        const Texture half = halvedTexture(filled(2, 2, {c.topLeft, c.topRight, c.bottomLeft, c.bottomRight}));
        ASSERT_EQ(half.width, 1);
        ASSERT_EQ(half.height, 1);
        ASSERT_EQ(half.rgba.size(), 4u);
        EXPECT_EQ(+half.rgba[0], +c.expected);
        EXPECT_EQ(+half.rgba[2], +c.expected);
    }
}

TEST(HalvedTexture, EachTexelComesFromItsOwnBlockAndChannel) {
    // Two 2x2 blocks side by side over two rows of blocks: 4x4 to 2x2.
    const Texture t = filled(4, 4, {0, 0, 40, 40, 0, 0, 40, 40, 80, 80, 120, 120, 80, 80, 120, 120});
    const Texture half = halvedTexture(t);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 2);
    // Each block is uniform, so rounding plays no part and alpha must come out as exactly 255
    // minus the grey.
    const int greys[] = {0, 40, 80, 120};
    for (int texel = 0; texel < 4; ++texel) {
        SCOPED_TRACE(texel);
        EXPECT_EQ(half.rgba[static_cast<std::size_t>(texel) * 4], greys[texel]);
        EXPECT_EQ(half.rgba[static_cast<std::size_t>(texel) * 4 + 3], 255 - greys[texel]);
    }
    // A whole tile halves down to one texel in log2(size) steps.
    Texture level = surfaceTexture(MeshRenderer::Surface::rock, size);
    // 64 goes to 32, 16, 8, 4, 2 and 1. The loop watches only the width, so the height is checked
    // afterwards.
    int steps = 0;
    for (; level.width > 1; ++steps)
        level = halvedTexture(level);
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(level.height, 1);
    EXPECT_EQ(level.rgba.size(), 4u);
}

} // namespace
} // namespace wp

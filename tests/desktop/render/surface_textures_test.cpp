// Surface patterns: each tile repeats without a seam, a plain surface is white, and the patterns
// differ from one another and vary within a tile.
#include "desktop/render/surface_textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace wp {
namespace {

constexpr int size = 64;

int at(const Texture& t, int x, int y, int channel) {
    return t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + channel];
}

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
        EXPECT_GT(std::sqrt(squares / n - mean * mean), 2.0) << static_cast<int>(surface) << " has a pattern";
        means.push_back(mean);
    }
    EXPECT_NE(surfaceTexture(MeshRenderer::Surface::asphalt, size).rgba,
              surfaceTexture(MeshRenderer::Surface::concrete, size).rgba);
    EXPECT_NE(surfaceTexture(MeshRenderer::Surface::rock, size).rgba,
              surfaceTexture(MeshRenderer::Surface::concrete, size).rgba);
}

} // namespace
} // namespace wp

// The card icon of house ads without a picture: four coloured game tiles on a dark square.
#include "platform/ads.h"
#include "platform/image.h"

#include <array>

namespace wp {

// Builds the icon pixel by pixel in memory, as opaque RGBA, so no image file is needed. The work
// runs once, on the first call; the static pointer then hands the same read-only texture to every
// caller.
std::shared_ptr<const Texture> houseCardIcon() {
    static const std::shared_ptr<const Texture> card = [] {
        constexpr int side = 64, tile = 22, gap = 6, margin = (side - 2 * tile - gap) / 2;
        using Rgb = std::array<std::uint8_t, 3>;
        constexpr Rgb back{38, 48, 72};
        constexpr std::array<Rgb, 4> tiles{{{236, 120, 40}, {60, 180, 90}, {70, 130, 230}, {220, 70, 70}}};
        auto texture = std::make_shared<Texture>();
        texture->width = texture->height = side;
        texture->rgba.resize(std::size_t{side} * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int cx = x - margin, cy = y - margin;
                // The margin is (64 - 44 - 6) / 2 = 7 and tiles repeat every 28 pixels. Both range
                // checks matter: x = 0 gives cx = -7, whose remainder -7 would pass as under 22,
                // and x = 63 gives cx = 56, whose remainder is 0.
                const bool inTile = cx >= 0 && cy >= 0 && cx < 2 * tile + gap && cy < 2 * tile + gap &&
                                    cx % (tile + gap) < tile && cy % (tile + gap) < tile;
                const auto tileRow = static_cast<std::size_t>(cy / (tile + gap));
                const auto tileColumn = static_cast<std::size_t>(cx / (tile + gap));
                // The indices can run past the table outside the tiles (56 / 28 = 2), so they are
                // used only when inTile holds.
                const Rgb& c = inTile ? tiles[tileRow * 2 + tileColumn] : back;
                std::uint8_t* px =
                    &texture->rgba[(static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)) * 4];
                px[0] = c[0];
                px[1] = c[1];
                px[2] = c[2];
                px[3] = 255;
            }
        return texture;
    }();
    return card;
}

} // namespace wp

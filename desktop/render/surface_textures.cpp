// Tileable value noise and the surface patterns made from it.
#include "desktop/render/surface_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace wp {
namespace {

// Value noise on a lattice of `cells` per tile that wraps round, so the tile repeats seamlessly.
class TileNoise {
public:
    TileNoise(int cells, std::uint32_t seed) : cells_(cells), values_(static_cast<std::size_t>(cells * cells)) {
        std::uint32_t state = seed * 2654435761u + 1;
        for (float& v : values_) {
            state = state * 1664525u + 1013904223u;
            v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        }
    }

    // 0..1 at tile coordinates u, v in 0..1.
    [[nodiscard]] float at(float u, float v) const {
        const float x = u * static_cast<float>(cells_), y = v * static_cast<float>(cells_);
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
        const float a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }

private:
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    [[nodiscard]] float cell(int x, int y) const {
        const int wx = ((x % cells_) + cells_) % cells_, wy = ((y % cells_) + cells_) % cells_;
        return values_[static_cast<std::size_t>(wy) * static_cast<std::size_t>(cells_) + static_cast<std::size_t>(wx)];
    }

    int cells_;
    std::vector<float> values_;
};

// Octaves of noise from `cells` up, each half the weight of the one before: 0..1.
class Layered {
public:
    Layered(std::uint32_t seed, int cells, int octaves) {
        for (int o = 0; o < octaves; ++o)
            octaves_.emplace_back(cells << o, seed + static_cast<std::uint32_t>(o) * 977u);
    }
    [[nodiscard]] float at(float u, float v) const {
        float sum = 0, weight = 1, total = 0;
        for (const TileNoise& n : octaves_) {
            sum += n.at(u, v) * weight;
            total += weight;
            weight *= 0.5f;
        }
        return sum / total;
    }

private:
    std::vector<TileNoise> octaves_;
};

struct Texel {
    float brightness = 1; // around 1
    float shine = 0.3f;   // 0..1; plain: a vehicle's paint
    float blue = 0;       // a little more blue than red (ice), -..+
};

Texel asphalt(float grain, float patches) {
    // Dark binder with fine grain, lighter stones here and there, worn patches.
    float b = 0.74f + 0.38f * grain + 0.22f * (patches - 0.5f);
    if (grain > 0.8f)
        b += 0.22f; // a stone catching the light
    return {b, 0.05f, 0};
}

Texel concrete(float u, float v, float grain, float patches) {
    float b = 0.88f + 0.1f * (patches - 0.5f) + 0.08f * (grain - 0.5f);
    // Joints between slabs, two across and two down a tile.
    const float ju = std::abs(std::fmod(u * 2 + 1, 1.0f) - 0.5f), jv = std::abs(std::fmod(v * 2 + 1, 1.0f) - 0.5f);
    if (std::min(ju, jv) > 0.49f)
        b *= 0.72f;
    if (grain < 0.1f)
        b *= 0.85f; // pits
    return {b, 0.03f, 0};
}

Texel ice(float grain, float patches, float cracks) {
    // Bright, with faint blue depth and thin cracks along the ridges of a noise field.
    float b = 0.95f + 0.08f * (patches - 0.5f) + 0.03f * (grain - 0.5f);
    const float ridge = 1 - std::abs(cracks * 2 - 1);
    if (ridge > 0.985f)
        b *= 0.86f;
    return {b, 0.6f + 0.3f * patches, 0.06f + 0.05f * (1 - patches)};
}

Texel water(float u, float v, float grain, float patches) {
    const float pi2 = 6.2831853f;
    const float waves =
        std::sin((u * 3 + v * 2) * pi2 + patches * 4) * 0.5f + std::sin((u * -2 + v * 5) * pi2 + grain * 2) * 0.5f;
    return {0.9f + 0.12f * waves, 0.8f, 0};
}

Texel paint(float grain, float patches) {
    // Paint worn through to the dark ground where the traffic wore it.
    const float wear = patches * 0.6f + grain * 0.4f;
    return {wear > 0.72f ? 0.55f : 0.97f + 0.03f * grain, 0.1f, 0};
}

Texel metal(float u, float v, float grain, float patches) {
    // Corrugated sheet: ribs across u (upright on walls), rust and dirt in patches.
    const float pi2 = 6.2831853f;
    const float rib = std::sin(u * 16 * pi2);
    float b = 0.92f + 0.16f * rib + 0.05f * (grain - 0.5f);
    if (patches > 0.62f)
        b *= 0.82f; // rust
    if (std::abs(std::fmod(v * 2 + 1, 1.0f) - 0.5f) > 0.485f)
        b *= 0.7f; // a seam between sheets
    return {b, 0.25f + 0.2f * (rib * 0.5f + 0.5f), 0};
}

Texel wood(float v, float grain, float patches) {
    // Planks across v (level on walls) with dark gaps, grain streaks and weathered patches.
    const float plank = std::fmod(v * 6, 1.0f);
    const float streaks = 0.5f + 0.5f * std::sin(v * 40 * 6.2831853f + patches * 6);
    float b = 0.9f + 0.16f * (streaks - 0.5f) + 0.06f * (grain - 0.5f) - 0.12f * (patches - 0.5f);
    if (plank < 0.06f)
        b *= 0.5f;
    return {b, 0.04f, -0.04f};
}

Texel rock(float grain, float patches, float cracks) {
    // Broken stone: strong light and dark lumps, fine grit, dark fissures.
    float b = 0.78f + 0.42f * (patches - 0.5f) + 0.2f * (grain - 0.5f);
    const float ridge = 1 - std::abs(cracks * 2 - 1);
    if (ridge > 0.96f)
        b *= 0.6f;
    return {b, 0.04f, 0};
}

Texel snow(float u, float v, float grain, float patches) {
    // Soft bright drifts rippled by the wind, a faint blue in their hollows, glints of frost.
    const float ripple = std::sin((u * 3 + v) * 6.2831853f + patches * 5);
    const float b = 0.97f + 0.2f * (patches - 0.5f) + 0.1f * (grain - 0.5f) + 0.05f * ripple;
    return {grain > 0.85f ? b + 0.1f : b, 0.12f, 0.05f * (1 - patches)};
}

std::uint8_t byte(float x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); }

} // namespace

Texture surfaceTexture(MeshRenderer::Surface surface, int size) {
    Texture t;
    t.width = t.height = size;
    t.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const auto kind = static_cast<std::uint32_t>(surface);
    const Layered grainNoise(kind * 31 + 1, std::max(4, size / 4), 2);
    const Layered patchNoise(kind * 31 + 7, 4, 3);
    const Layered crackNoise(kind * 31 + 13, 16, 2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float grain = grainNoise.at(u, v);
            const float patches = patchNoise.at(u, v);
            Texel texel;
            switch (surface) {
            case MeshRenderer::Surface::asphalt: texel = asphalt(grain, patches); break;
            case MeshRenderer::Surface::concrete: texel = concrete(u, v, grain, patches); break;
            case MeshRenderer::Surface::ice: texel = ice(grain, patches, crackNoise.at(u, v)); break;
            case MeshRenderer::Surface::water: texel = water(u, v, grain, patches); break;
            case MeshRenderer::Surface::paint: texel = paint(grain, patches); break;
            case MeshRenderer::Surface::metal: texel = metal(u, v, grain, patches); break;
            case MeshRenderer::Surface::wood: texel = wood(v, grain, patches); break;
            case MeshRenderer::Surface::rock: texel = rock(grain, patches, crackNoise.at(u, v)); break;
            case MeshRenderer::Surface::snow: texel = snow(u, v, grain, patches); break;
            case MeshRenderer::Surface::plain: break;
            }
            // Stored at half brightness, so the shader's doubling lets patterns go above white.
            std::uint8_t* p =
                &t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) *
                        4];
            p[0] = byte(texel.brightness * (1 - texel.blue) / 2);
            p[1] = byte(texel.brightness / 2);
            p[2] = byte(texel.brightness * (1 + texel.blue) / 2);
            p[3] = byte(texel.shine);
        }
    return t;
}

Texture halvedTexture(const Texture& texture) {
    Texture half;
    half.width = std::max(1, texture.width / 2);
    half.height = std::max(1, texture.height / 2);
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    const auto at = [&texture](int x, int y, int channel) -> unsigned {
        const auto texel =
            static_cast<std::size_t>(std::min(y, texture.height - 1)) * static_cast<std::size_t>(texture.width) +
            static_cast<std::size_t>(std::min(x, texture.width - 1));
        return texture.rgba[texel * 4 + static_cast<std::size_t>(channel)];
    };
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int channel = 0; channel < 4; ++channel) {
                const unsigned top = (at(2 * x, 2 * y, channel) + at(2 * x + 1, 2 * y, channel) + 1) / 2;
                const unsigned bottom = (at(2 * x, 2 * y + 1, channel) + at(2 * x + 1, 2 * y + 1, channel) + 1) / 2;
                *out++ = static_cast<std::uint8_t>((top + bottom + 1) / 2);
            }
    return half;
}

float surfaceTileMetres(MeshRenderer::Surface surface) {
    switch (surface) {
    case MeshRenderer::Surface::asphalt: return 3;
    case MeshRenderer::Surface::concrete: return 8;
    case MeshRenderer::Surface::ice: return 10;
    case MeshRenderer::Surface::water: return 12;
    case MeshRenderer::Surface::paint: return 2;
    case MeshRenderer::Surface::metal: return 4;
    case MeshRenderer::Surface::wood: return 1.5f;
    case MeshRenderer::Surface::rock: return 5;
    case MeshRenderer::Surface::snow: return 6;
    case MeshRenderer::Surface::plain: break;
    }
    return 1;
}

} // namespace wp

// Turns UI display list items into ImGui draw commands on the background draw list, so the
// debug window stays above the game's UI.
#include "desktop/ui/ui_renderer.h"

#include "platform/image.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

namespace wp {
namespace {

constexpr ImU32 hoverTint = IM_COL32(255, 255, 255, 40);
constexpr ImU32 pressTint = IM_COL32(0, 0, 0, 60);

ImVec2 im(Vec2 p) { return {p.x, p.y}; }

ImU32 im(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

// The quad grown by `by` pixels on every side (along its own, possibly turned, axes).
std::array<ImVec2, 4> grown(const UiQuad& quad, float by) {
    const auto& q = quad.corners;
    auto unit = [](Vec2 from, Vec2 to) {
        const Vec2 d{to.x - from.x, to.y - from.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        return length > 1e-4f ? Vec2{d.x / length, d.y / length} : Vec2{0, 0};
    };
    const Vec2 u = unit(q[0], q[1]); // along the bottom edge
    const Vec2 v = unit(q[0], q[3]); // up the left edge
    auto at = [&](Vec2 p, float su, float sv) {
        return ImVec2{p.x + (u.x * su + v.x * sv) * by, p.y + (u.y * su + v.y * sv) * by};
    };
    return {at(q[0], -1, -1), at(q[1], 1, -1), at(q[2], 1, 1), at(q[3], -1, 1)};
}

// The focus ring, unlike a chosen setting's gold frame: a thick pale blue band a few pixels
// outside the button, edged dark against any background, its width and brightness breathing.
void drawFocusRing(ImDrawList& out, const UiQuad& quad, double seconds) {
    const float breath = 0.5f + 0.5f * static_cast<float>(std::sin(seconds * 2 * std::numbers::pi * 1.2));
    const float width = 5 + 3 * breath;
    const float gap = 4;
    const auto edge = grown(quad, gap + width + 1);
    out.AddPolyline(edge.data(), 4, IM_COL32(10, 20, 40, 200), ImDrawFlags_Closed, 3);
    const auto band = grown(quad, gap + width / 2);
    out.AddPolyline(band.data(), 4, IM_COL32(110, 215, 255, static_cast<int>(190 + 65 * breath)), ImDrawFlags_Closed,
                    width);
}

} // namespace

UiRenderer::~UiRenderer() {
    for (auto& [key, cached] : textures_)
        glDeleteTextures(1, &cached.id);
}

void UiRenderer::draw(const UiDisplayList& list, const Button* hovered, bool pressed, const Button* focused,
                      double seconds) {
    ImDrawList& out = *ImGui::GetBackgroundDrawList();
    const UiQuad* ring = nullptr; // over everything, so no neighbour hides it
    for (const UiItem& item : list.items) {
        const auto& q = item.quad.corners;
        switch (item.kind) {
        case UiItem::Kind::fill:
            if (item.color.a > 0)
                out.AddQuadFilled(im(q[0]), im(q[1]), im(q[2]), im(q[3]), im(item.color));
            break;
        case UiItem::Kind::image: {
            // Texture rows run top to bottom; corners start bottom left.
            const ImTextureID id = textureHandle(textureFor(item.texture));
            out.AddImageQuad(id, im(q[0]), im(q[1]), im(q[2]), im(q[3]), {0, 1}, {1, 1}, {1, 0}, {0, 0},
                             im(item.color));
            break;
        }
        case UiItem::Kind::highlight:
            if (hovered && item.button.get() == hovered)
                out.AddQuadFilled(im(q[0]), im(q[1]), im(q[2]), im(q[3]), pressed ? pressTint : hoverTint);
            if (focused && item.button.get() == focused) {
                out.AddQuadFilled(im(q[0]), im(q[1]), im(q[2]), im(q[3]), hoverTint);
                ring = &item.quad;
            }
            break;
        case UiItem::Kind::text: drawText(item); break;
        }
    }
    if (ring)
        drawFocusRing(out, *ring, seconds);
    dropUnusedTextures();
}

void UiRenderer::drawText(const UiItem& item) {
    if (item.color.a <= 0 || item.fontPx < 1)
        return;
    ImFont* font = fonts_.labelFont(item.fontPx);
    float px = item.fontPx;
    const UiRect box = item.quad.bounds();
    if (!item.wrap) {
        // Unwrapped lines never leave the screen: the widest one shrinks to fit its width.
        const float room = ImGui::GetIO().DisplaySize.x * 0.96f;
        const float widest =
            font->CalcTextSizeA(px, FLT_MAX, 0, item.text.data(), item.text.data() + item.text.size()).x;
        if (room > 0 && widest > room)
            px *= room / widest;
    }
    const float scale = px / font->FontSize;
    const float wrapWidth = item.wrap && box.width() >= px ? box.width() : 0;

    // Lines: the text's own line breaks, then words wrapped to the rectangle's width.
    std::vector<std::string_view> lines;
    const std::string_view text = item.text;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos)
            stop = text.size();
        const char* at = text.data() + start;
        const char* end = text.data() + stop;
        do {
            const char* cut = wrapWidth > 0 ? font->CalcWordWrapPositionA(scale, at, end, wrapWidth) : end;
            if (cut == at)
                cut = end; // a word longer than the line stays whole
            lines.emplace_back(at, static_cast<std::size_t>(cut - at));
            at = cut;
            while (at < end && *at == ' ')
                ++at;
        } while (at < end);
        start = stop + 1;
    }

    ImDrawList& out = *ImGui::GetBackgroundDrawList();
    const ImU32 color = im(item.color);
    float y = (box.min.y + box.max.y - px * static_cast<float>(lines.size())) * 0.5f;
    for (std::string_view line : lines) {
        const float width = font->CalcTextSizeA(px, FLT_MAX, 0, line.data(), line.data() + line.size()).x;
        float x = box.min.x;
        if (item.align == Label::Align::center)
            x = (box.min.x + box.max.x - width) * 0.5f;
        else if (item.align == Label::Align::right)
            x = box.max.x - width;
        out.AddText(font, px, {x, y}, color, line.data(), line.data() + line.size());
        y += px;
    }
}

GLuint UiRenderer::textureFor(const std::shared_ptr<const Texture>& picture) {
    CachedTexture& cached = textures_[picture.get()];
    if (cached.id && cached.picture.lock() == picture)
        return cached.id;
    // New, or a different picture at the address of one that is gone.
    if (!cached.id)
        glGenTextures(1, &cached.id);
    cached.picture = picture;
    glBindTexture(GL_TEXTURE_2D, cached.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return cached.id;
}

void UiRenderer::dropUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace wp

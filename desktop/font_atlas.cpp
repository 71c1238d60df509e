// Builds ImGui's font atlas with the label font at a few sizes and grows it as texts need glyphs.
// Depends on stb_truetype (to check the font file) and ImGui's OpenGL3 backend (its texture).
#include "desktop/font_atlas.h"

#include "platform/log.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui_internal.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace wp {
namespace {

// Sizes rasterised for labels, in pixels; other sizes scale the nearest larger one.
constexpr float labelSizes[] = {24, 48, 96};
// Face of the Noto CJK collection with the simplified Chinese forms.
constexpr int chineseSimplifiedFace = 2;
// Latin, general punctuation, CJK symbols and punctuation, full-width forms (the yuan sign).
constexpr ImWchar baseRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x3000, 0x303F, 0xFF00, 0xFFEF, 0};

} // namespace

FontAtlas::FontAtlas(std::filesystem::path labelFontFile) {
    std::ifstream file(labelFontFile, std::ios::binary);
    if (file)
        fontData_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // ImGui stops the program on a font it cannot read, so check the file first.
    if (!fontData_.empty()) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(fontData_.data());
        const int faces = fontData_.size() < 64 ? 0 : stbtt_GetNumberOfFonts(bytes);
        face_ = faces > chineseSimplifiedFace ? chineseSimplifiedFace : 0;
        stbtt_fontinfo info;
        if (faces <= 0 || !stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, face_))) {
            log::error("desktop: " + labelFontFile.string() + " is not a font; labels use the built-in font");
            fontData_.clear();
        }
    } else {
        log::info("desktop: no " + labelFontFile.string() + "; labels use the built-in font (Latin only)");
    }
    wanted_.AddRanges(baseRanges);
    build();
}

ImFont* FontAtlas::labelFont(float pixels) const {
    for (const auto& [size, font] : labelFonts_)
        if (size >= pixels)
            return font;
    return labelFonts_.back().second;
}

void FontAtlas::need(std::string_view text) {
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, at, end);
        if (length <= 0)
            break;
        at += length;
        if (c <= IM_UNICODE_CODEPOINT_MAX && !wanted_.GetBit(c)) {
            wanted_.AddChar(static_cast<ImWchar>(c));
            dirty_ = true;
        }
    }
}

void FontAtlas::refresh() {
    if (!dirty_)
        return;
    build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void FontAtlas::build() {
    dirty_ = false;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    atlas.AddFontDefault(); // the overlay's font, first so ImGui uses it by default
    ranges_.clear();
    wanted_.BuildRanges(&ranges_);
    labelFonts_.clear();
    for (float size : labelSizes) {
        ImFontConfig config;
        config.SizePixels = size;
        config.OversampleH = 2;
        config.OversampleV = 1;
        ImFont* font = nullptr;
        if (!fontData_.empty()) {
            config.FontNo = face_;
            config.FontDataOwnedByAtlas = false;
            font = atlas.AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()), size, &config,
                                              ranges_.Data);
        } else {
            font = atlas.AddFontDefault(&config);
        }
        labelFonts_.emplace_back(size, font);
    }
    atlas.Build();
}

} // namespace wp

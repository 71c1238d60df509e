// Builds ImGui's font atlas once with the label font at a few sizes, every glyph of the font file,
// then uploads it as a one-channel texture and lets the atlas drop its copies of the font and of
// the pixels. Depends on stb_truetype (to read the font file) and ImGui's OpenGL3 backend.
#include "desktop/ui/font_atlas.h"

#include "desktop/render/gl.h"
#include "platform/log.h"

#include <backends/imgui_impl_opengl3.h>
#include <stb/stb_truetype.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace wp {
namespace {

// Sizes rasterised for labels, in pixels; other sizes scale the nearest larger one. Only the
// smallest is oversampled: larger glyphs are sharp enough without it.
constexpr float labelSizes[] = {24, 48, 96};

// The whole file, or nothing when it cannot be read or is not a single font.
std::vector<unsigned char> readFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        log::info("desktop: no " + file.string() + "; labels use the built-in font (Latin only)");
        return {};
    }
    std::vector<unsigned char> data(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    stbtt_fontinfo info;
    // ImGui stops the program on a font it cannot read, so check the file first.
    if (!in || data.size() < 64 || stbtt_GetNumberOfFonts(data.data()) <= 0 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        log::error("desktop: " + file.string() + " is not a font; labels use the built-in font");
        return {};
    }
    return data;
}

std::vector<ImWchar> charactersOf(const std::vector<unsigned char>& font) {
    std::vector<ImWchar> found;
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
        return found;
    for (unsigned int c = 0x20; c <= IM_UNICODE_CODEPOINT_MAX; ++c)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0)
            found.push_back(static_cast<ImWchar>(c));
    return found;
}

} // namespace

std::vector<ImWchar> labelFontCharacters(const std::filesystem::path& labelFontFile) {
    return charactersOf(readFont(labelFontFile));
}

FontAtlas::FontAtlas(const std::filesystem::path& labelFontFile) {
    const std::vector<unsigned char> font = readFont(labelFontFile);
    ImFontGlyphRangesBuilder wanted;
    for (ImWchar c : charactersOf(font))
        wanted.AddChar(c);
    ImVector<ImWchar> ranges; // read by Build() below
    wanted.BuildRanges(&ranges);

    // The backend's programs first, over an atlas of ImGui's small default font: the backend
    // uploads the atlas it finds at four bytes a pixel, which for the label fonts held a 6 MB copy
    // of the pixels and a 6 MB texture at once.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    ImGui_ImplOpenGL3_DestroyDeviceObjects();
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    atlas.Clear();
    atlas.AddFontDefault(); // the overlay's font, first so ImGui uses it by default
    for (float size : labelSizes) {
        ImFontConfig config;
        config.SizePixels = size;
        config.OversampleH = size == labelSizes[0] ? 2 : 1;
        config.OversampleV = 1;
        ImFont* added = nullptr;
        if (!font.empty() && ranges.Size > 1) {
            // The atlas takes this copy and frees it below, once the glyphs are rasterised.
            void* data = IM_ALLOC(font.size());
            std::memcpy(data, font.data(), font.size());
            added = atlas.AddFontFromMemoryTTF(data, static_cast<int>(font.size()), size, &config, ranges.Data);
        } else {
            added = atlas.AddFontDefault(&config);
        }
        labelFonts_.emplace_back(size, added);
    }
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight; // its height rounded up to 2048 left 600 rows empty
    atlas.Build();
    // One channel, read as white with that coverage (a quarter of the backend's four bytes).
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint whiteWithCoverage[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, whiteWithCoverage);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture_ = texture;
    atlas.SetTexID(textureHandle(texture));
    atlas.ClearInputData();
    atlas.ClearTexData();
}

FontAtlas::~FontAtlas() {
    const GLuint texture = texture_;
    glDeleteTextures(1, &texture);
    ImGui::GetIO().Fonts->SetTexID(nullptr);
}

ImFont* FontAtlas::labelFont(float pixels) const {
    for (const auto& [size, font] : labelFonts_)
        if (size >= pixels)
            return font;
    return labelFonts_.back().second;
}

} // namespace wp

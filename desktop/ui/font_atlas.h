// The UI pass's fonts in ImGui's atlas: ImGui's own small font for the debug overlay and the label
// font at a few sizes. The label font is cut at build time to the characters the game's texts use
// (desktop/ui/label_font), so the atlas holds all of its glyphs and is built once, at start.
#pragma once

#include <imgui.h>

#include <filesystem>
#include <vector>

namespace wp {

class FontAtlas {
public:
    // Needs the ImGui context and its OpenGL backend; builds the atlas and its texture. Without a
    // readable font file labels use ImGui's own font (Latin only).
    explicit FontAtlas(const std::filesystem::path& labelFontFile);
    ~FontAtlas(); // the context must still be current
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The label font to draw text of `pixels` height with (the nearest size at or above it).
    [[nodiscard]] ImFont* labelFont(float pixels) const;

private:
    std::vector<std::pair<float, ImFont*>> labelFonts_; // by rising size
    unsigned int texture_ = 0;                          // the atlas's glyphs, one channel
};

// Every character the label font file maps (empty when the file is missing or not a font).
[[nodiscard]] std::vector<ImWchar> labelFontCharacters(const std::filesystem::path& labelFontFile);

} // namespace wp

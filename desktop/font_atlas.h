// The UI pass's fonts in ImGui's atlas: ImGui's own small font for the debug overlay and a
// CJK-capable font (Noto Sans CJK SC) at a few sizes for labels. Glyphs beyond Latin and the
// common punctuation are added as texts ask for them, so the atlas stays small.
#pragma once

#include <imgui.h>

#include <filesystem>
#include <string_view>
#include <vector>

namespace wp {

class FontAtlas {
public:
    // Needs the ImGui context and its OpenGL backend. Without the font file labels use ImGui's
    // own font (Latin only).
    explicit FontAtlas(std::filesystem::path labelFontFile);

    // The label font to draw text of `pixels` height with (the nearest size at or above it).
    [[nodiscard]] ImFont* labelFont(float pixels) const;

    // Notes the characters of a UTF-8 text; new ones are added by the next refresh().
    void need(std::string_view text);
    // Rebuilds the atlas and its texture when characters were added. Call outside an ImGui frame.
    void refresh();

private:
    void build();

    std::vector<char> fontData_; // the label font file, read once (empty: ImGui's own font)
    int face_ = 0;               // face of a font collection
    ImVector<ImWchar> ranges_;   // glyph ranges of the current atlas (must outlive it)
    ImFontGlyphRangesBuilder wanted_;
    bool dirty_ = false;
    std::vector<std::pair<float, ImFont*>> labelFonts_; // by rising size
};

} // namespace wp

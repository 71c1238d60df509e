// Draws a UI display list with ImGui's background draw list: quads, pictures (uploaded once per
// texture and kept while the picture lives), wrapped and aligned label text, button highlights.
#pragma once

#include "desktop/render/gl.h"
#include "desktop/ui/font_atlas.h"
#include "desktop/ui/ui_display_list.h"

#include <memory>
#include <unordered_map>

namespace wp {

class UiRenderer {
public:
    explicit UiRenderer(FontAtlas& fonts) : fonts_(fonts) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Inside the ImGui frame. Labels wrap at their rectangle's width and sit centred in its
    // height. `hovered` (may be null) gets a highlight, darker while `pressed`; `focused` (may be
    // null) the focus ring, which breathes with `seconds` (real time).
    void draw(const UiDisplayList& list, const Button* hovered, bool pressed, const Button* focused = nullptr,
              double seconds = 0);

private:
    struct CachedTexture {
        std::weak_ptr<const Texture> picture;
        GLuint id = 0;
    };

    GLuint textureFor(const std::shared_ptr<const Texture>& picture);
    void dropUnusedTextures();
    void drawText(const UiItem& item);

    FontAtlas& fonts_;
    std::unordered_map<const Texture*, CachedTexture> textures_;
};

} // namespace wp

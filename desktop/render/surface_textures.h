// The surfaces' patterns, made at start from noise (no image files): asphalt, concrete, ice,
// water, worn bay paint, corrugated metal, wooden planks, rock and snow, each a square tile that
// repeats without seams. Display-free.
#pragma once

#include "platform/image.h"
#include "platform/render.h"

namespace wp {

// The tile of `surface`, `size` texels on a side (a power of two, at least 16): brightness in
// RGB around white, to multiply the shape's colour by, and shininess in alpha. A plain surface
// is white with the gloss of paint.
[[nodiscard]] Texture surfaceTexture(MeshRenderer::Surface surface, int size);

// Metres of world one tile covers on `surface`.
[[nodiscard]] float surfaceTileMetres(MeshRenderer::Surface surface);

} // namespace wp

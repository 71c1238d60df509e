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

// The next smaller mipmap level of a power-of-two `texture`: half its width and height (at least
// 1), each texel the mean of the 2x2 texels it covers, rounded as a bilinear blit rounds it (each
// row's pair halved rounding up, then the two rows), which is what glGenerateMipmap gives on llvmpipe.
[[nodiscard]] Texture halvedTexture(const Texture& texture);

// Metres of world one tile covers on `surface`.
[[nodiscard]] float surfaceTileMetres(MeshRenderer::Surface surface);

} // namespace wp

#pragma once
// The quads of a UI image: plain, nine-sliced (corners kept, edges and middle
// stretched) and filled (horizontally, vertically or radially, by an amount
// from 0 to 1). Works in screen pixels and texture coordinates only, so the
// scene walk decides what the numbers are and this part is tested alone.
#include <cstdint>

#include "render/DrawList.h"

namespace pandal::render {

enum class ImageFill { None, Horizontal, Vertical, Radial360 };

struct ImageShape {
    // Borders of the slice: screen pixels and texture coordinates, left, bottom, right, top.
    bool sliced = false;
    float border[4] = {0, 0, 0, 0};
    float uvBorder[4] = {0, 0, 0, 0};
    ImageFill fill = ImageFill::None;
    float fillAmount = 1.0f;
    // Horizontal: from the left (false) or the right; vertical: from the bottom or the top;
    // radial: from the top, clockwise (false) or counter-clockwise.
    bool fillReversed = false;
};

void AddImage(DrawList& list, const TextureSource* texture, const Rect& screen, const Rect& uv, const ImageShape& shape,
              std::uint32_t rgba);

} // namespace pandal::render

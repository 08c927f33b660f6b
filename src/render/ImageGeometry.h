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
    // Horizontal: from the right instead of the left; vertical: from the top instead of the bottom.
    bool fillReversed = false;
    // Radial: where the wedge starts, in quarter turns clockwise from the top
    // (0 top, 1 right, 2 bottom, 3 left), and which way it grows.
    int radialStart = 0;
    bool clockwise = true;
};

void AddImage(DrawList& list, const TextureSource* texture, const Rect& screen, const Rect& uv, const ImageShape& shape,
              std::uint32_t rgba);

} // namespace pandal::render

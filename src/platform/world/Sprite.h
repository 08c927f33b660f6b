#pragma once
// A picture from content/art/: a rectangle of a PNG sheet with a pivot and a
// scale in pixels per unit.
#include <string>

#include "platform/Asset.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

class Sprite final : public Asset {
    PANDAL_TYPE(Sprite)
    std::string image;          // file under content/art/
    Vec2 rectPosition;          // pixels, from the sheet's bottom-left
    Vec2 rectSize;              // pixels; zero means the whole sheet
    Vec2 pivot{0.5f, 0.5f};     // 0..1 within the rectangle
    float pixelsPerUnit = 100.0f;
    // Nine-slice borders in pixels (a sliced image keeps its corners and
    // stretches the edges and the middle); 0 everywhere means not sliceable.
    float borderLeft = 0.0f;
    float borderBottom = 0.0f;
    float borderRight = 0.0f;
    float borderTop = 0.0f;
};

} // namespace pandal

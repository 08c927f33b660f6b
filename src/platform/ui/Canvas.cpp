#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace pandal {

PANDAL_REGISTER(Canvas, Component)
{
    type.Field("referenceResolution", &Canvas::referenceResolution).Positive(16384)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1)
        .Field("fitInside", &Canvas::fitInside)
        .Field("sortingOrder", &Canvas::sortingOrder).Range(-32768, 32767);
}

float Canvas::ScaleFor(Vec2 screenSize) const
{
    // A zero or negative size, authored or from a minimised window, would give
    // infinities; the canvas then keeps a scale of 1.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f))
        return 1.0f;
    if (fitInside)
        return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    // NaN reads as 0 (follow the width); std::clamp would pass it through.
    float match = matchWidthOrHeight >= 0.0f ? std::min(matchWidthOrHeight, 1.0f) : 0.0f;
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace pandal

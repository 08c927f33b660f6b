#pragma once
// Where content sits in a rectangle: text in its label, children in a layout group.
#include "platform/Enum.h"

namespace pandal {

PANDAL_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)

// A value set from code may lie outside the enumeration; it reads as the nearest member.
inline int AnchorIndex(TextAnchor a)
{
    int i = static_cast<int>(a);
    return i < 0 ? 0 : i > 8 ? 8 : i;
}
// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) { return static_cast<float>(AnchorIndex(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom: measured downwards, as text and layout fill a rectangle.
inline float AnchorDown(TextAnchor a) { return static_cast<float>(AnchorIndex(a) / 3) * 0.5f; }

} // namespace pandal

/*
 * Registers the placement fields with their ranges, and sizes an element along one axis without
 * touching its anchors.
 */
#include "platform/ui/RectTransform.h"

namespace pandal {

PANDAL_REGISTER(RectTransform, Component)
{
    type.Field("anchorMin", &RectTransform::anchorMin).Range(0, 1)
        .Field("anchorMax", &RectTransform::anchorMax).Range(0, 1)
        .Field("pivot", &RectTransform::pivot).Range(-1, 2)
        .Field("anchoredPosition", &RectTransform::anchoredPosition).Range(-1e5, 1e5)
        .Field("sizeDelta", &RectTransform::sizeDelta).Range(-1e5, 1e5);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size, Vec2 parentSize)
{
    // The anchors' span already gives part of the size: 300 in a 400 parent with anchors 0 to 0.5
    // stores 100.
    if (axis == 0)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

} // namespace pandal

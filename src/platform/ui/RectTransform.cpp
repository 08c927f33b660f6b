#include "platform/ui/RectTransform.h"

namespace pandal {

PANDAL_REGISTER(RectTransform, Component)
{
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size, Vec2 parentSize)
{
    if (axis == 0)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

} // namespace pandal

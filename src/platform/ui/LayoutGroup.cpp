#include "platform/ui/LayoutGroup.h"

namespace pandal {

PANDAL_REGISTER(LayoutGroup, Component)
{
    type.Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childControlWidth", &LayoutGroup::childControlWidth)
        .Field("childControlHeight", &LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

} // namespace pandal

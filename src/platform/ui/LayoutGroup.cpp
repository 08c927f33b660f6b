/*
 * Registers the settings that columns and rows share, so both use the same field names. The ranges
 * of padding and spacing admit negative values, with which children can reach past the padded edge
 * or overlap one another.
 */
#include "platform/ui/LayoutGroup.h"

namespace pandal {

PANDAL_REGISTER(LayoutGroup, Component)
{
    type.Field("paddingLeft", &LayoutGroup::paddingLeft).Range(-1e4, 1e4)
        .Field("paddingRight", &LayoutGroup::paddingRight).Range(-1e4, 1e4)
        .Field("paddingTop", &LayoutGroup::paddingTop).Range(-1e4, 1e4)
        .Field("paddingBottom", &LayoutGroup::paddingBottom).Range(-1e4, 1e4)
        .Field("spacing", &LayoutGroup::spacing).Range(-1e4, 1e4)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childControlWidth", &LayoutGroup::childControlWidth)
        .Field("childControlHeight", &LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

} // namespace pandal

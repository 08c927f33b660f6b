#include "platform/ui/LayoutElement.h"

namespace pandal {

PANDAL_REGISTER(LayoutElement, Component)
{
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
}

} // namespace pandal

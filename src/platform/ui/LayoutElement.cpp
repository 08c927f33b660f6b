/*
 * Registers the layout overrides as named fields; the size ranges start at -1 so that the negative
 * value for "not set" fits in them.
 */
#include "platform/ui/LayoutElement.h"

namespace pandal {

PANDAL_REGISTER(LayoutElement, Component)
{
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth).Range(-1, 1e5)
        .Field("minHeight", &LayoutElement::minHeight).Range(-1, 1e5)
        .Field("preferredWidth", &LayoutElement::preferredWidth).Range(-1, 1e5)
        .Field("preferredHeight", &LayoutElement::preferredHeight).Range(-1, 1e5);
}

} // namespace pandal

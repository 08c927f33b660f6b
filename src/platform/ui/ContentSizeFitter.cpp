/*
 * Registers the two fit modes as authored fields; no sizing happens here.
 */
#include "platform/ui/ContentSizeFitter.h"

namespace pandal {

PANDAL_REGISTER(ContentSizeFitter, Component)
{
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

} // namespace pandal

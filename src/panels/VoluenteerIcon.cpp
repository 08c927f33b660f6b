/*
 * Registers the component with its one field, icon, for content files to fill.
 */
#include "panels/VoluenteerIcon.h"

#include "platform/ui/Image.h"

namespace pandal {

PANDAL_REGISTER(VoluenteerIcon, Component) { type.Field("icon", &VoluenteerIcon::icon); }

} // namespace pandal

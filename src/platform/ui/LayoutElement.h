#pragma once
// Overrides what an element tells layout groups and fitters about its size,
// or takes it out of its parent's layout group altogether. Negative: not set.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class LayoutElement : public Component {
    PANDAL_TYPE(LayoutElement)

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

} // namespace pandal

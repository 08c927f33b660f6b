#pragma once
// Clips everything beneath its element to its rectangle (a scroll view's
// viewport); for drawing and for pointer hits alike.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class RectMask : public Component {
    PANDAL_TYPE(RectMask)
};

} // namespace pandal

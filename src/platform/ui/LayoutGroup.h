#pragma once
// Arranges the active children of its element in a column or a row: padding
// inside the edges, spacing between children, the block aligned in the
// rectangle. Where it controls the children's size it gives each its
// preferred size; force-expand shares any room left over among them (on the
// cross axis: stretches them across). Children it does not control keep their
// size and are placed by alignment in their slot.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/TextAnchor.h"

namespace pandal {

class LayoutGroup : public Component {
    PANDAL_TYPE(LayoutGroup)

    std::int32_t paddingLeft = 0;
    std::int32_t paddingRight = 0;
    std::int32_t paddingTop = 0;
    std::int32_t paddingBottom = 0;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // 1 stacks children downwards (a column), 0 left to right (a row).
    virtual int MainAxis() const = 0;
};

} // namespace pandal

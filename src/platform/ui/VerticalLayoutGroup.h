#pragma once
// A column of children, first at the top.
#include "platform/ui/LayoutGroup.h"

namespace pandal {

class VerticalLayoutGroup : public LayoutGroup {
    PANDAL_TYPE(VerticalLayoutGroup)
    int MainAxis() const override { return 1; }
};

} // namespace pandal

#pragma once
// A row of children, first on the left.
#include "platform/ui/LayoutGroup.h"

namespace pandal {

class HorizontalLayoutGroup : public LayoutGroup {
    PANDAL_TYPE(HorizontalLayoutGroup)
    int MainAxis() const override { return 0; }
};

} // namespace pandal

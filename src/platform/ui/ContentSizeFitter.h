#pragma once
// Sizes its own element to what its content asks for: a label's text, or a
// layout group's children.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

PANDAL_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

class ContentSizeFitter : public Component {
    PANDAL_TYPE(ContentSizeFitter)

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace pandal

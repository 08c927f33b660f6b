#pragma once
// One picture of an image-choice puzzle: the player's toggle and whether the
// picture belongs to the right answer. No behaviour of its own.
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Toggle.h"

namespace pandal {

class PuzzleImage final : public Component {
    PANDAL_TYPE(PuzzleImage)

    Ref<Toggle> correctToggle;
    bool isCorrectImage = false;
};

} // namespace pandal

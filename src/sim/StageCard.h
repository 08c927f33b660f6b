#pragma once
// The card a task's beginning shows over the map. Each time it is shown it
// writes a line of its own under the task's title, so a beginning whose
// cut-scene has no part for its lead, or no words, still says what is
// happening; a cut-scene that has words writes over it.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Text;

class StageCard final : public Component {
    PANDAL_TYPE(StageCard)

    Ref<Text> title;
    Ref<Text> line;

    void OnEnable() override;
};

} // namespace pandal

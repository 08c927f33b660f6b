#pragma once
// Takes its own panel away while any of the listed boxes shows: the talk
// buttons beside the map must not start a second conversation over one that
// is on screen, or over the day's end and a task's stage card.
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/PanelGroup.h"

namespace pandal {

class QuietWhileShown final : public Component {
    PANDAL_TYPE(QuietWhileShown)

    Ref<PanelGroup> panel;
    std::vector<Ref<SceneObject>> boxes;

    void OnStart() override;
    void OnFrame() override;

private:
    bool quiet = false;
};

} // namespace pandal

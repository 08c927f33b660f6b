#include "puzzles/JigsawTimerHold.h"

#include "platform/SceneObject.h"
#include "platform/ui/PanelGroup.h"

namespace pandal {

PANDAL_REGISTER(JigsawTimerHold, Component)
{
    type.State("holding", &JigsawTimerHold::holding);

    type.Field("timer", &JigsawTimerHold::timer)
        .Field("boxes", &JigsawTimerHold::boxes)
        .Field("verdicts", &JigsawTimerHold::verdicts);
}

namespace {
bool AnyShows(const std::vector<Ref<SceneObject>>& objects)
{
    for (const Ref<SceneObject>& object : objects)
        if (object && PanelState::Shows(*object))
            return true;
    return false;
}
} // namespace

void JigsawTimerHold::OnStart()
{
    if (!timer)
        LogFieldFault("timer");
}

void JigsawTimerHold::OnFrame()
{
    JigsawTimer* countdown = timer.Get();
    if (!countdown)
        return;
    if (AnyShows(boxes)) {
        // Whatever switched the countdown on meanwhile (the jigsaw opening) waits too.
        if (countdown->IsEnabled()) {
            countdown->Disable();
            holding = true;
        }
    } else if (holding) {
        holding = false;
        if (!AnyShows(verdicts))
            countdown->Enable();
    }
}

} // namespace pandal

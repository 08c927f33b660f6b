/*
 * Polls the boxes each frame, disables the countdown while one shows and enables it again
 * afterwards.
 */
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
    if (PanelState::AnyShows(boxes)) {
        // Whatever switched the countdown on meanwhile (the jigsaw opening) waits too.
        if (countdown->IsEnabled()) {
            countdown->Disable();
            // Set only when the countdown was running, so one that was already off is not started
            // later.
            holding = true;
        }
    } else if (holding) {
        // Cleared even when a verdict shows, so closing that verdict later does not restart the
        // countdown from here.
        holding = false;
        if (!PanelState::AnyShows(verdicts))
            countdown->Enable();
    }
}

} // namespace pandal

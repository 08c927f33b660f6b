/*
 * Makes a panel invisible and deaf to input while a listed box shows, and restores it afterwards.
 */
#include "hud/QuietWhileShown.h"

#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(QuietWhileShown, Component)
{
    type.State("quiet", &QuietWhileShown::quiet);

    type.Field("panel", &QuietWhileShown::panel).Field("boxes", &QuietWhileShown::boxes);
}

void QuietWhileShown::OnStart()
{
    if (!panel)
        LogFieldFault("panel");
}

void QuietWhileShown::OnFrame()
{
    PanelGroup* group = panel.Get();
    if (!group)
        return;
    const bool anyShown = PanelState::AnyShows(boxes);
    // Acts only on a change. Since quiet starts false, a panel with no box showing keeps its
    // authored state.
    if (anyShown == quiet)
        return;
    quiet = anyShown;
    group->SetAlpha(quiet ? 0.0f : 1.0f);
    group->SetInteractable(!quiet);
    group->SetBlocksRaycasts(!quiet);
}

} // namespace pandal

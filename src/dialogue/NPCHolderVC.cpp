/*
 * Switches the head's marker object on or off with the talking state, and logs a field fault when
 * none is set.
 */
#include "dialogue/NPCHolderVC.h"

#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(NPCHolderVC, Component)
{
    type.Field("talkingMarker", &NPCHolderVC::talkingMarker);
}

void NPCHolderVC::SetTalking(bool talking)
{
    if (SceneObject* marker = talkingMarker.Get())
        marker->SetActive(talking);
    else
        LogFieldFault("talkingMarker");
}

} // namespace pandal

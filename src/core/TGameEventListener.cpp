/*
 * Passes a raised event on to a response list: enabling puts the listener on its event's list, the
 * event then calls OnEventRaised, and disabling takes it off again.
 */
#include "core/TGameEventListener.h"

#include "core/TGameEvent.h"

namespace pandal {

PANDAL_REGISTER(TGameEventListener, Component)
{
    type.Field("gameEvent", &TGameEventListener::gameEvent)
        .Field("response", &TGameEventListener::response)
        .Operation("OnEventRaised", &TGameEventListener::OnEventRaised);
}

void TGameEventListener::OnEnable()
{
    if (TGameEvent* event = gameEvent.Get())
        event->RegisterListener(this);
    else
        LogFieldFault("gameEvent");
}

// gameEvent must still be the one used in OnEnable, or the registration stays behind on the
// earlier event.
void TGameEventListener::OnDisable()
{
    if (TGameEvent* event = gameEvent.Get())
        event->UnregisterListener(this);
}

void TGameEventListener::OnEventRaised() { response.Run(); }

} // namespace pandal

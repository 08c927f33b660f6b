/*
 * Shows and hides a volunteer's markers on the map and turns contact with the trigger area into an
 * event. Mark enables the area along with one marker, after which OnTriggerEnter can raise
 * regularConversationEvent; Unmark takes both back. Who is marked, and which knot plays, is
 * decided in ConversationManager.
 */
#include "dialogue/Charecter.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/anim/Timeline.h"
#include "platform/physics/Collider2D.h"

namespace pandal {

PANDAL_REGISTER(Charecter, Component)
{
    type.Field("charecterData", &Charecter::charecterData)
        .Field("exclamationMark", &Charecter::exclamationMark)
        .Field("starMark", &Charecter::starMark)
        .Field("questionMark", &Charecter::questionMark)
        .Field("regularConversationEvent", &Charecter::regularConversationEvent);
}

void Charecter::OnTriggerEnter(Collider2D& other)
{
    Log::Write(other.Owner().name);
    if (regularConversationEvent)
        regularConversationEvent->Raise();
    else
        LogFieldFault("regularConversationEvent");
}

void Charecter::Mark(const Ref<SceneObject>& marker, const char* field)
{
    if (marker)
        marker->Show();
    else
        LogFieldFault(field);
    // Each missing part is logged by itself and the rest still happens, so a character without a
    // marker can still be walked into.
    if (Collider2D* area = GetComponent<Collider2D>())
        area->Enable();
    else
        LogFieldFault("trigger area", "has no Collider2D");
    if (Timeline* timeline = GetComponent<Timeline>())
        timeline->Stop();
}

// Logs nothing about missing parts, because the manager calls it on all its characters, marked or
// not.
void Charecter::Unmark()
{
    for (const Ref<SceneObject>* marker : {&exclamationMark, &starMark, &questionMark})
        if (SceneObject* m = marker->Get())
            m->Hide();
    if (Collider2D* area = GetComponent<Collider2D>())
        area->Disable();
}

std::string Charecter::VolunteerName() const
{
    return charecterData ? charecterData->volunteerName : std::string();
}

} // namespace pandal

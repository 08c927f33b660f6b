#pragma once
// A volunteer standing on the map, with three markers (a goof-up waits, the
// story sent the player here, a scheduled conversation waits) and a 2D
// trigger area. Whatever walks into the area raises regularConversationEvent;
// the conversation manager enables the area only on characters it marks.
#include "core/Records.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Charecter final : public Component {
    PANDAL_TYPE(Charecter)

    Ref<Volunteer> charecterData;
    Ref<SceneObject> exclamationMark;
    Ref<SceneObject> starMark;
    Ref<SceneObject> questionMark;
    Ref<TGameEvent> regularConversationEvent;

    void OnTriggerEnter(Collider2D& other) override;

    // ---- For the conversation manager.
    // Shows the marker, enables the trigger area, stops a cut-scene in progress.
    void Mark(const Ref<SceneObject>& marker, const char* field);
    // Hides every marker and disables the trigger area.
    void Unmark();
    // The volunteer's name, "" without one.
    std::string VolunteerName() const;
};

} // namespace pandal

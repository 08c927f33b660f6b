#pragma once
// What the player let slip, said when it slips and kept for the result
// screen: a talk that fell due and was never held before the next one fell
// due or the day ended, and a goof-up still unresolved (its task halted) when
// a day ends. Each is written once to the selection's punishments, the list
// the result screen shows, and shown for a few seconds on a strip.
// The scene wires: the talk-due event to TalkFellDue, the map character's
// talk event to TalkBegan, the day-end event to DayEnded.
#include <string>
#include <vector>

#include "core/SelectedObjects.h"
#include "dialogue/ConversationManager.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"
#include "sim/TaskMaster.h"

namespace pandal {

class MissedMoments final : public Component {
    PANDAL_TYPE(MissedMoments)

    Ref<SelectedObjects> selectedObjects;
    Ref<TaskMaster> taskMaster;
    Ref<ConversationManager> conversationManager;
    // The strip and its line; the strip hides itself after stripSeconds of real time.
    Ref<SceneObject> strip;
    Ref<Text> stripText;
    float stripSeconds = 5.0f;

    void TalkFellDue();
    void TalkBegan();
    void DayEnded();

    void OnStart() override;
    void OnFrame() override;

private:
    void Missed(const std::string& line);

    Ref<Converstation> waiting; // fell due, not yet held
    std::vector<Ref<Task>> reported;
    float shownFor = 0.0f;
};

} // namespace pandal

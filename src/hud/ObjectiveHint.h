#pragma once
// One line that tells the player what to do next, read afresh every frame
// from the state the player sees: on the scheduling day, start the clock and
// then staff the tasks; on the festival days, walk to whichever marker is up
// (a goof-up first, then a story's errand, then a waiting talk), else follow
// the tasks. The texts are authored; an empty one leaves the line empty.
#include <string>
#include <vector>

#include "core/FloatVarriable.h"
#include "dialogue/ConversationManager.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"
#include "sim/TaskMaster.h"

namespace pandal {

class ObjectiveHint final : public Component {
    PANDAL_TYPE(ObjectiveHint)

    Ref<Text> label;
    // Optional: the strip behind the line, shown only while the line says something.
    Ref<SceneObject> backdrop;
    Ref<FloatVarriable> dayCount;
    Ref<TaskMaster> taskMaster;
    Ref<ConversationManager> conversationManager;
    // Boxes that say themselves what to do (the day's end, a task's stage card,
    // a conversation): while one shows (active, and not faded out), the line is empty.
    std::vector<Ref<SceneObject>> quietWhileShown;
    std::string planText;
    std::string startText;
    std::string goofupText;
    std::string errandText;
    std::string talkText;
    std::string festivalText;

    void OnStart() override;
    void OnFrame() override;

    // The line for the state at hand.
    std::string CurrentObjective() const;
};

} // namespace pandal

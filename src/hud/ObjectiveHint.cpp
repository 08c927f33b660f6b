/*
 * Picks one line of guidance from the game's present state and writes it to a label, switching the
 * strip behind it off when there is nothing to say. OnStart only reports missing references.
 * OnFrame asks CurrentObjective for the line and touches the label or strip only where they differ
 * from it. Nothing is remembered between frames, so the line follows the day, the clock, the tasks
 * and the characters' marks by itself.
 */
#include "hud/ObjectiveHint.h"

#include "dialogue/Charecter.h"
#include "platform/SceneObject.h"
#include "platform/ui/PanelGroup.h"

namespace pandal {

PANDAL_REGISTER(ObjectiveHint, Component)
{
    type.Field("label", &ObjectiveHint::label)
        .Field("backdrop", &ObjectiveHint::backdrop)
        .Field("dayCount", &ObjectiveHint::dayCount)
        .Field("taskMaster", &ObjectiveHint::taskMaster)
        .Field("conversationManager", &ObjectiveHint::conversationManager)
        .Field("quietWhileShown", &ObjectiveHint::quietWhileShown)
        .Field("planText", &ObjectiveHint::planText).Displayed()
        .Field("startText", &ObjectiveHint::startText).Displayed()
        .Field("goofupText", &ObjectiveHint::goofupText).Displayed()
        .Field("errandText", &ObjectiveHint::errandText).Displayed()
        .Field("talkText", &ObjectiveHint::talkText).Displayed()
        .Field("festivalText", &ObjectiveHint::festivalText).Displayed();
}

namespace {

bool Shown(const Ref<SceneObject>& object) { return object && PanelState::Shows(*object); }

} // namespace

// Faults are told once here; the frame then quietly shows what it can.
void ObjectiveHint::OnStart()
{
    if (!label)
        LogFieldFault("label");
    if (!dayCount)
        LogFieldFault("dayCount");
    if (!taskMaster)
        LogFieldFault("taskMaster");
    if (!conversationManager)
        LogFieldFault("conversationManager");
}

void ObjectiveHint::OnFrame()
{
    Text* text = label.Get();
    if (!text)
        return;
    std::string line = CurrentObjective();
    // True when the strip's state is the wrong one: active with an empty line, or inactive with
    // text to carry. A strip already right is left alone.
    if (SceneObject* strip = backdrop.Get(); strip && strip->IsActiveSelf() == line.empty())
        strip->SetActive(!line.empty());
    // Setting the same text again would lay the label out again every frame.
    if (text->text != line)
        text->SetText(std::move(line));
}

std::string ObjectiveHint::CurrentObjective() const
{
    for (const Ref<SceneObject>& box : quietWhileShown)
        if (Shown(box))
            return {};
    // A missing day count reads as 0 and so takes the scheduling-day branch.
    const float day = dayCount ? dayCount->Value : 0.0f;
    if (day == 0.0f) {
        // Rows take up their staff only on the clock's minute steps, so it comes first.
        const TaskMaster* clock = taskMaster.Get();
        // A missing clock counts as one that is not running.
        if (!clock || !clock->isTimerOn)
            return startText;
        for (const Ref<Task>& task : clock->allTasks)
            if (task && task->currentStatus != TASK_STATUS::Assigned)
                return planText;
        // Reached when no task is left unassigned, or when there are no tasks at all.
        return {};
    }
    bool goofup = false, errand = false, talk = false;
    if (const ConversationManager* manager = conversationManager.Get()) {
        for (const Ref<Charecter>& character : manager->allCharecters) {
            if (!character)
                continue;
            // The marks of all the characters are gathered before choosing, so a goof-up on the
            // last one still outranks a talk waiting with the first.
            goofup |= Shown(character->exclamationMark);
            errand |= Shown(character->starMark);
            talk |= Shown(character->questionMark);
        }
    }
    if (goofup)
        return goofupText;
    if (errand)
        return errandText;
    if (talk)
        return talkText;
    return festivalText;
}

} // namespace pandal

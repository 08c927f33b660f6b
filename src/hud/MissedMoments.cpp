/*
 * Tracks one due talk at a time in waiting and reports it when something overtakes it. TalkFellDue
 * replaces it, TalkBegan clears it once that very talk is held, and DayEnded reports what is left
 * along with halted tasks. All reports pass through Missed, which records the line and puts it on
 * the strip that OnFrame later hides.
 */
#include "hud/MissedMoments.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal {

PANDAL_REGISTER(MissedMoments, Component)
{
    type.State("waiting", &MissedMoments::waiting)
        .State("reported", &MissedMoments::reported)
        .State("shownFor", &MissedMoments::shownFor);

    type.Field("selectedObjects", &MissedMoments::selectedObjects)
        .Field("taskMaster", &MissedMoments::taskMaster)
        .Field("conversationManager", &MissedMoments::conversationManager)
        .Field("strip", &MissedMoments::strip)
        .Field("stripText", &MissedMoments::stripText)
        .Field("stripSeconds", &MissedMoments::stripSeconds).Range(0, 60)
        .Operation("TalkFellDue", &MissedMoments::TalkFellDue)
        .Operation("TalkBegan", &MissedMoments::TalkBegan)
        .Operation("DayEnded", &MissedMoments::DayEnded);
}

namespace {
std::string TalkLine(const Converstation& talk)
{
    // The minute is padded but the hour is not: day 3, hour 9, minute 5 reads "(day 3, 9:05)".
    const Volunteer* with = talk.targetVolunteer.Get();
    return "You missed the talk with " + (with ? with->volunteerName : std::string("a volunteer")) + " (day " +
           std::to_string(talk.day) + ", " + std::to_string(talk.hour) + ":" + (talk.min < 10 ? "0" : "") +
           std::to_string(talk.min) + ")";
}
} // namespace

void MissedMoments::OnStart()
{
    if (SceneObject* shown = strip.Get())
        shown->Hide();
}

void MissedMoments::OnFrame()
{
    SceneObject* shown = strip.Get();
    if (!shown || !shown->IsActiveSelf())
        return;
    shownFor += Time::UnscaledDeltaTime();
    if (shownFor >= stripSeconds)
        shown->Hide();
}

void MissedMoments::TalkFellDue()
{
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return;
    }
    // The selection already holds the talk that fell due now.
    if (const Converstation* before = waiting.Get(); before && before != selectedObjects->selctedConversation.Get())
        Missed(TalkLine(*before));
    waiting = selectedObjects->selctedConversation;
}

void MissedMoments::TalkBegan()
{
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return;
    }
    // The manager runs a goof-up before a talk; only the talk itself is held.
    const bool resolving = conversationManager && conversationManager->goofUpNotResolved;
    // Clears only when the selected talk is the waiting one, so starting some other conversation
    // does not excuse a missed talk.
    if (!selectedObjects->isGoofup && !resolving && waiting.Get() == selectedObjects->selctedConversation.Get())
        waiting = {};
}

void MissedMoments::DayEnded()
{
    if (const Converstation* talk = waiting.Get())
        Missed(TalkLine(*talk));
    // Emptied at the day's end so the first talk of the next day does not report this one again.
    waiting = {};
    if (!taskMaster) {
        LogFieldFault("taskMaster");
        return;
    }
    for (const Ref<Task>& ref : taskMaster->allTasks) {
        const Task* task = ref.Get();
        // A task may stay halted over several days; the reported list keeps it to a single line
        // however many day ends pass.
        if (!task || task->currentStatus != TASK_STATUS::Halted ||
            std::find(reported.begin(), reported.end(), ref) != reported.end())
            continue;
        reported.push_back(ref);
        Missed("The goof-up on " + task->taskName + " was never put right");
    }
}

void MissedMoments::Missed(const std::string& line)
{
    // The record for the result screen does not depend on the strip: the line is kept even when no
    // strip or text is set.
    if (selectedObjects)
        selectedObjects->punishments.push_back(line);
    else
        LogFieldFault("selectedObjects");
    if (Text* text = stripText.Get()) {
        // Several at once share the strip, newest last.
        const bool showing = strip && strip->IsActiveSelf() && shownFor < stripSeconds;
        // Lines are joined only while the strip is still up; after it has hidden, a new line
        // replaces the old text.
        text->SetText(showing && !text->text.empty() ? text->text + "\n" + line : line);
    }
    if (SceneObject* shown = strip.Get()) {
        shown->Show();
        // Each new line restarts the time for the whole strip. With 5 seconds set, a second line
        // arriving at 4 keeps both up until about 9.
        shownFor = 0.0f;
    }
}

} // namespace pandal

// The goof-up rules of a task row: the scripted check and its strike, the
// car-breakdown hand-over, the marker clearing and the two drawn checks.
// A row lets at most one goof-up strike (goofedUpAllReady is never cleared).
#include <string>

#include "core/Records.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "sim/AllTaskUI.h"
#include "sim/TaskUIListItem.h"

namespace pandal {

namespace {

// Who keeps the scripted goof-up of each knot from striking. Any other knot never strikes.
struct Exemption {
    // Compared with a goof-up's inkleKnotName as a whole string, case included, so the spelling
    // here must match the record exactly.
    const char* knot;
    // Up to two lead volunteers by name; an unused place holds nullptr, which IsExempt skips.
    const char* exempt[2];
    bool panditTakesOver; // the priest replaces the lead volunteer before the strike
};
constexpr Exemption exemptions[] = {
    {"flower_missing_from_bodhon", {"Mrs. Sarkar", nullptr}, true},
    {"Flower_deco_is_getting_late", {"Mr. De", "Ayush"}, false},
    {"Need_more_prasad", {"Mr. De", nullptr}, false},
    {"Cultural_program_assistant_confusions", {"Mrs. Roy", nullptr}, false},
    {"Soundcheck_mishap_during_quiz", {"Ayush", nullptr}, false},
};

// Returns the first matching entry, or nullptr for an unlisted knot, which ScriptedGoofUpCheck
// takes as no strike. A new player-caused goof-up therefore needs an entry in the table before it
// can happen.
const Exemption* ExemptionFor(const std::string& knot)
{
    for (const Exemption& e : exemptions)
        if (knot == e.knot)
            return &e;
    return nullptr;
}

// Only the lead counts; an exempt volunteer further down the list does not help. With no lead at
// all the answer is false and the goof-up goes ahead.
bool IsExempt(const Exemption& e, const Volunteer* lead)
{
    if (!lead)
        return false;
    for (const char* name : e.exempt)
        if (name && lead->volunteerName == name)
            return true;
    return false;
}

} // namespace

// ---- Scripted check and strike ---------------------------------------------------

void TaskUIListItem::ScriptedGoofUpCheck(Task& task)
{
    // Counted before any return, because UpdateUI uses the same counter to time the sounds, even
    // for tasks without goof-ups. With goofUpFromCheck at 6, evaluations one to five stop at the
    // next test and the sixth is the first that can strike.
    ++tick;
    if (tick < goofUpFromCheck || goofedUpAllReady)
        return;
    if (task.playerGoofUps.empty())
        return;
    GoofUp* goofUp = task.playerGoofUps.front().Get();
    if (!goofUp) {
        LogFieldFault("targetTask.playerGoofUps", "has an empty first entry");
        return;
    }
    Log::Write(goofUp->inkleKnotName + "  ios going to happen");
    // Goof-ups not caused by the player strike whoever is assigned; the exemption table applies to
    // the others.
    if (!goofUp->isByPlayer) {
        GoofUpGappend(task);
        return;
    }
    if (goofUp->inkleKnotName.empty())
        return;
    const Exemption* rule = ExemptionFor(goofUp->inkleKnotName);
    if (!rule)
        return;
    Volunteer* lead = task.assignedVolunteers.empty() ? nullptr : task.assignedVolunteers.front().Get();
    // The exemption is not remembered. The check runs again at the next running evaluation, so
    // replacing an exempt lead later in the run can still bring the goof-up on.
    if (IsExempt(*rule, lead))
        return;
    // Done before the strike so that HaltWith finds the priest as lead and selects him. If he is
    // not set, or there is nobody to replace, that is logged and the goof-up strikes all the same.
    if (rule->panditTakesOver) {
        if (!panditJi)
            LogFieldFault("panditJi");
        else if (task.assignedVolunteers.empty())
            LogFieldFault("targetTask.assignedVolunteers", "has no lead volunteer for panditJi to replace");
        else
            task.assignedVolunteers.front() = panditJi;
    }
    GoofUpGappend(task);
}

// The null test matters because HaltWith reads the goof-up's name when scripted is true. For the
// car breakdown, setting started begins the countdown in OnFixedStep.
void TaskUIListItem::GoofUpGappend(Task& task)
{
    GoofUp* goofUp = task.playerGoofUps.empty() ? nullptr : task.playerGoofUps.front().Get();
    if (!goofUp)
        return;
    HaltWith(task, goofUp, true, true);
    if (goofUp->goofUpName == carGoofUpName)
        started = true;
}

// ---- Hand-over, done managing, marker ----------------------------------------------

void TaskUIListItem::OnFixedStep()
{
    if (!started)
        return;
    // With handOverSteps at 60, the first sixty steps return below and the sixty-first hands over.
    // Nothing here resets tick2; one countdown per row is enough, as goofedUpAllReady admits a
    // single strike.
    ++tick2;
    if (tick2 <= handOverSteps)
        return;
    // Cleared before the hand-over, so it is tried once even if the list, the manager or the
    // operation is missing.
    started = false;
    AllTaskUI* list = TaskList();
    Component* manager = list ? list->conversationMangerScript.Get() : nullptr;
    // The operation is found by its name as a string, so renaming it in the manager would show up
    // only as the log line below, not as a build error.
    const OperationInfo* start = manager ? manager->GetType().FindOperation("StartGoofUpManagement") : nullptr;
    if (start)
        start->Invoke(manager, Argument{});
    else if (list && !manager)
        list->LogFieldFault("conversationMangerScript");
    else if (list)
        list->LogFieldFault("conversationMangerScript", "has no StartGoofUpManagement");
    if (mobileNotification)
        mobileNotification->Hide();
    else
        LogFieldFault("mobileNotification");
}

// Cancels a hand-over still counting down; after the hand-over it changes nothing.
void TaskUIListItem::DoneManaging() { started = false; }

void TaskUIListItem::CheckAndDisableGoofupMarker()
{
    Task* task = targetTask.Get();
    // Only the row of the selected task goes on, so other rows keep their marker and their halt.
    if (!task || !selectObjects || selectObjects->selectedTask.Get() != task)
        return;
    if (goofUpLocation)
        goofUpLocation->Hide();
    // Lifts the halt so that SetStatus gets past its Halted return; the next evaluation then
    // derives the status anew from staffing and time.
    task->currentStatus = TASK_STATUS::Running;
}

// ---- Drawn checks ----------------------------------------------------------------

bool TaskUIListItem::CheckForRandomGoofUp(Ref<Task> t)
{
    Task* task = t.Get();
    if (!task || goofedUpAllReady || task->randomGoofUps.empty())
        return false;
    // The upper bound is exclusive, so the draw gives 0 to 9 and only 0 and 1 go on: two chances
    // in ten per call.
    if (Random::Range(0, 10) > 1)
        return false;
    // The bound is the count less one, so a longer pool never draws its last entry.
    const int index = Random::Range(0, static_cast<int>(task->randomGoofUps.size()) - 1);
    HaltWith(*task, task->randomGoofUps[static_cast<std::size_t>(index)].Get(), false);
    return false;
}

bool TaskUIListItem::CheckForPlayerGoofup(Ref<Task> t)
{
    Task* task = t.Get();
    if (!task || goofedUpAllReady || task->playerGoofUps.empty())
        return false;
    // The same two-in-ten draw, repeated at each running evaluation of a food task. It does not
    // wait for goofUpFromCheck, so it can take effect from the first one.
    if (Random::Range(0, 10) > 1)
        return false;
    if (task->serviceType != SERVICE_CATEGORIES::Food) {
        const int index = Random::Range(0, static_cast<int>(task->playerGoofUps.size()) - 1);
        HaltWith(*task, task->playerGoofUps[static_cast<std::size_t>(index)].Get(), false);
        return false;
    }
    if (!noOfGuests) {
        LogFieldFault("noOfGuests");
        return false;
    }
    const float guests = noOfGuests->Value;
    const float ordered = static_cast<float>(task->noOfItemsOrdered);
    // With 100 guests, an order of 80 adds a punishment and halts the task, while 120 adds a
    // reward. An order of exactly 100 does neither and leaves the row open, so the check may be
    // drawn again.
    if (guests > ordered) {
        if (selectObjects)
            selectObjects->punishments.push_back("Insufficient amount of food orderd for " + task->taskName);
        // Marked as a goof-up: the conversation manager starts the goof-up's own
        // conversation, which resolves the halted task, only for such a selection.
        HaltWith(*task, task->playerGoofUps.front().Get(), true);
    } else if (guests < ordered) {
        if (selectObjects)
            selectObjects->rewards.push_back("Sufficient amount of food orderd for " + task->taskName);
        // The reward uses up the row's one strike: it is not given twice, and the scripted goof-up
        // can no longer happen.
        goofedUpAllReady = true;
    }
    return false;
}

void TaskUIListItem::HaltWith(Task& task, GoofUp* goofUp, bool markAsGoofUp, bool scripted)
{
    // A missing selection does not stop the halt: the status, the marker and the event below are
    // still dealt with.
    SelectedObjects* selection = selectObjects.Get();
    if (!selection)
        LogFieldFault("selectObjects");
    if (selection)
        selection->selectedGoofup = goofUp;
    // The only place here that reads through goofUp, so a scripted caller must pass one; the drawn
    // checks may hand over an empty entry.
    if (scripted)
        Log::Write("===Goofup " + goofUp->goofUpName + "  happend");
    task.currentStatus = TASK_STATUS::Halted;
    if (selection) {
        selection->selectedTask = &task;
        if (Volunteer* lead = LeadVolunteer(task, "the goof-up"))
            selection->selectedVolunteer = lead;
    }
    if (goofUpLocation)
        goofUpLocation->Show();
    else
        LogFieldFault("goofUpLocation");
    // Only ever set here: passing false leaves the flag as an earlier selection had it.
    if (selection && markAsGoofUp)
        selection->isGoofup = true;
    // Raised after the halt and the selection are in place, so a listener can read the goof-up,
    // the task and the volunteer from the selection.
    Raise(goofupHappend, "goofupHappend");
    goofedUpAllReady = true;
}

} // namespace pandal

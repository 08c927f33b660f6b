/*
 * Presents a conversation as a growing chat log and answers the functions its story calls.
 * BindingList pairs each ink function name with a handler, which runs while the story produces a
 * line, so its effects come before that line reaches ChangeSpeaker. ChangeSpeaker refreshes the
 * portrait and name from the shared selection and passes the words to Append, and HideView clears
 * the log.
 */
#include "dialogue/InkWrapper.h"

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(InkWrapper, BoundInkPresenter)
{
    type.Field("uOutput", &InkWrapper::uOutput)
        .Field("potraiteImage", &InkWrapper::potraiteImage)
        .Field("speakerNameText", &InkWrapper::speakerNameText)
        .Field("playerScore", &InkWrapper::playerScore)
        .Field("dayCount", &InkWrapper::dayCount);
}

namespace {

using Args = std::vector<ink::Value>;
// The cast is unchecked. It holds because the handlers below are meant for InkWrapper alone; using
// this list with another presenter type would be undefined behaviour.
InkWrapper& Chat(BoundInkPresenter& self) { return static_cast<InkWrapper&>(self); }

} // namespace

const std::vector<BoundInkPresenter::Binding>& InkWrapper::BindingList()
{
    // Built once and shared by all presenters of this class, which is why each handler gets its
    // presenter as self and captures nothing.
    static const std::vector<Binding> bindings = {
        {"GetItem", [](BoundInkPresenter&, const Args&) { return ink::Value::Int(2); }},
        {"GetSelectedTaskName",
         [](BoundInkPresenter& self, const Args&) { return ink::Value::String(Chat(self).SelectedTaskName()); }},
        {"GetSelectedVoluenteerName",
         [](BoundInkPresenter& self, const Args&) {
             InkWrapper& chat = Chat(self);
             Volunteer* volunteer = chat.SelectedVolunteer("GetSelectedVoluenteerName");
             // The story still needs a string to print, so a missing volunteer gives an empty name
             // and leaves the portrait alone.
             if (!volunteer)
                 return ink::Value::String("");
             chat.ShowSelectedVolunteer(volunteer);
             return ink::Value::String(volunteer->volunteerName);
         }},
        {"AssignTask",
         [](BoundInkPresenter& self, const Args&) {
             Chat(self).AssignTask();
             return ink::Value{};
         }},
        {"ResumeWork",
         [](BoundInkPresenter& self, const Args&) {
             InkWrapper& chat = Chat(self);
             if (Task* task = chat.SelectedTask("ResumeWork")) {
                 // Set before the event is raised, so listeners to goofUpResolved already find the
                 // task Assigned. With no selected task neither step happens.
                 task->currentStatus = TASK_STATUS::Assigned;
                 chat.Raise(chat.goofUpResolved, "goofUpResolved");
             }
             return ink::Value{};
         }},
        {"PayMoney",
         [](BoundInkPresenter& self, const Args& a) {
             Chat(self).PayMoney(Amount(a));
             return ink::Value{};
         }},
        // The chat's conversations are advice and staffing, not quizzes: a score
        // here would be earned without a question, so it is only logged.
        {"AddToScore",
         [](BoundInkPresenter&, const Args& a) {
             Log::Write("Player current score : " + std::to_string(Amount(a)));
             return ink::Value{};
         }},
        {"OpenVoulenteerList",
         [](BoundInkPresenter& self, const Args&) {
             Chat(self).Raise(self.openVoulenteerList, "openVoulenteerList");
             return ink::Value{};
         }},
        {"OpenVendorList",
         [](BoundInkPresenter& self, const Args&) {
             Chat(self).Raise(self.openVendorList, "openVendorList");
             return ink::Value{};
         }},
        // Without a day count the story hears the scheduling day.
        {"GetDayCount",
         [](BoundInkPresenter& self, const Args&) {
             InkWrapper& chat = Chat(self);
             if (!chat.dayCount) {
                 chat.LogFieldFault("dayCount");
                 return ink::Value::Int(0);
             }
             // The cast drops the fraction, so a stored 2.7 reaches the story as 2.
             return ink::Value::Int(static_cast<int>(chat.dayCount->Value));
         }},
    };
    return bindings;
}

void InkWrapper::ShowSelectedVolunteer(Volunteer* volunteer)
{
    // Portrait and name are handled separately, so a scene that lacks one still shows the other.
    if (potraiteImage)
        potraiteImage->sprite = volunteer->iconImage;
    else
        LogFieldFault("potraiteImage");
    if (speakerNameText)
        speakerNameText->SetText(volunteer->volunteerName);
    else
        LogFieldFault("speakerNameText");
}

void InkWrapper::ChangeSpeaker(const std::string& speakerName, const std::string& content)
{
    SelectedObjects* selection = Selection();
    // Applied again with each line, so a selection changed in mid-conversation shows at the next
    // one. A missing selection was already logged by Selection, so only a missing volunteer is
    // logged here.
    if (Volunteer* volunteer = selection ? selection->selectedVolunteer.Get() : nullptr)
        ShowSelectedVolunteer(volunteer);
    else if (selection)
        LogFieldFault("selectedObjects.selectedVolunteer");
    if (speakerName == "Laura") {
        Append("Laura : " + content, true);
        return;
    }
    Log::Write(speakerName);
    // Overrides the name just set from the selection while the portrait stays the volunteer's: a
    // line from Shreya is captioned "Shreya". A line from Laura returns earlier and keeps the
    // volunteer's name.
    if (speakerNameText)
        speakerNameText->SetText(speakerName);
    Append(speakerName + " : " + content, false);
}

void InkWrapper::Append(const std::string& text, bool isPlayer) { AppendToChat(uOutput, text, isPlayer); }

void InkWrapper::HideView() { HideChat(uOutput); }

} // namespace pandal

/*
 * Fills a volunteer's row from its record and keeps it current. SetupUI writes all the texts and
 * icons at the start, and UpdateUI then goes over only the status line and the two buttons each
 * frame. The player's actions work through the shared selection: Selected puts this row's
 * volunteer there, InitiateAssignVolunteer does the same before it raises its event, and
 * UnassignVolunteer takes the volunteer found there off the selected task.
 */
#include "panels/VolunteerListItemUI.h"

#include <algorithm>
#include <string>

#include "panels/PanelKit.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pandal {

// The quoted names are the keys and operation names under which the members are known outside this
// class. ContentLoader reports a key it cannot find among them, so a changed spelling here needs
// the same change in the content.
PANDAL_REGISTER(VolunteerListItemUI, Component)
{
    type.Field("targetVolunteer", &VolunteerListItemUI::targetVolunteer)
        .Field("selectedObjects", &VolunteerListItemUI::selectedObjects)
        .Field("openTaskBugetSetPanel", &VolunteerListItemUI::openTaskBugetSetPanel)
        .Field("voulneteerUnassigned", &VolunteerListItemUI::voulneteerUnassigned)
        .Field("iconImage", &VolunteerListItemUI::iconImage)
        .Field("vendorName", &VolunteerListItemUI::vendorName)
        .Field("description", &VolunteerListItemUI::description)
        .Field("artistic", &VolunteerListItemUI::artistic)
        .Field("hardworking", &VolunteerListItemUI::hardworking)
        .Field("cleverness", &VolunteerListItemUI::cleverness)
        .Field("status", &VolunteerListItemUI::status)
        .Field("assignButton", &VolunteerListItemUI::assignButton)
        .Field("unassingButton", &VolunteerListItemUI::unassingButton)
        .Field("MUSIC", &VolunteerListItemUI::MUSIC)
        .Field("TRADITION", &VolunteerListItemUI::TRADITION)
        .Field("DECORATION", &VolunteerListItemUI::DECORATION)
        .Field("MANAGEMENT", &VolunteerListItemUI::MANAGEMENT)
        .Field("FOOD", &VolunteerListItemUI::FOOD)
        .Field("CULTURE", &VolunteerListItemUI::CULTURE)
        .Operation("SetupUI", &VolunteerListItemUI::SetupUI)
        .Operation("UpdateUI", &VolunteerListItemUI::UpdateUI)
        .Operation("Selected", &VolunteerListItemUI::Selected)
        .Operation("InitiateAssignVolunteer", &VolunteerListItemUI::InitiateAssignVolunteer)
        .Operation("UnassignVolunteer", &VolunteerListItemUI::UnassignVolunteer);
}

void VolunteerListItemUI::OnStart() { SetupUI(targetVolunteer); }
void VolunteerListItemUI::OnFrame() { UpdateUI(); }

// ---- Filling and refreshing ----------------------------------------------------

void VolunteerListItemUI::SetupUI(Ref<Volunteer> volunteer)
{
    // Stored even when it is null, so that UpdateUI then returns early too. The texts and icons
    // already shown are left as they are.
    targetVolunteer = volunteer;
    const Volunteer* v = targetVolunteer.Get();
    if (!v) {
        LogFieldFault("targetVolunteer");
        return;
    }
    panelkit::Picture(*this, iconImage, "iconImage", v->iconImage);
    panelkit::Write(*this, vendorName, "vendorName", v->volunteerName);
    panelkit::Write(*this, description, "description", v->volunteerDescription);
    panelkit::Write(*this, artistic, "artistic", "Creative " + FormatNumber(v->creativeRating));
    panelkit::Write(*this, hardworking, "hardworking", "Hardworking " + FormatNumber(v->hardWorkingRating));
    panelkit::Write(*this, cleverness, "cleverness", "Cleverness " + FormatNumber(v->clevernessRating));
    WriteStatus(*v);

    panelkit::ShowChallengeIcons(*this, {&MUSIC, &TRADITION, &DECORATION, &MANAGEMENT, &FOOD, &CULTURE},
                                 v->volunteerExperties);
}

// A missing volunteer is passed over silently, since this runs every frame and SetupUI has already
// logged it. With no task selected, the buttons keep the state they last had.
void VolunteerListItemUI::UpdateUI()
{
    const Volunteer* v = targetVolunteer.Get();
    if (!v)
        return;
    WriteStatus(*v);
    const Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    if (!task)
        return;
    const Ref<Volunteer> mine(targetVolunteer);
    SwitchButtons(std::find(task->assignedVolunteers.begin(), task->assignedVolunteers.end(), mine) !=
                  task->assignedVolunteers.end());
}

void VolunteerListItemUI::WriteStatus(const Volunteer& volunteer)
{
    // Compared piecewise: building the line every frame would allocate for
    // the longer member names.
    constexpr std::string_view prefix = "Status ";
    const std::string_view name = EnumName(volunteer.myCurrentStatus);
    Text* label = status.Get();
    if (!label) {
        panelkit::LogOnce(*this, loggedFrameFault, "status");
        return;
    }
    // The lengths are compared first, so the piecewise compares stay inside the text. The prefix
    // has 7 characters, so a 4-letter status name can match only a text of 11.
    const std::string& now = label->text;
    if (now.size() == prefix.size() + name.size() && now.compare(0, prefix.size(), prefix) == 0 &&
        now.compare(prefix.size(), name.size(), name) == 0)
        return;
    label->text.assign(prefix);
    label->text.append(name);
}

// The two buttons get opposite states: on the task, unassign shows and assign is hidden. An unset
// button counts as a failure without a call to Switch. When both fail, only the assign button is
// named in the log.
void VolunteerListItemUI::SwitchButtons(bool onTask)
{
    const bool assignShown = assignButton ? panelkit::Switch(Ref<SceneObject>(&assignButton->Owner()), !onTask) : false;
    const bool unassignShown =
        unassingButton ? panelkit::Switch(Ref<SceneObject>(&unassingButton->Owner()), onTask) : false;
    if (!assignShown || !unassignShown)
        panelkit::LogOnce(*this, loggedFrameFault, !assignShown ? "assignButton" : "unassingButton");
}

// ---- Player actions ------------------------------------------------------------

void VolunteerListItemUI::Selected()
{
    if (selectedObjects)
        selectedObjects->selectedVolunteer = targetVolunteer;
    else
        LogFieldFault("selectedObjects");
}

void VolunteerListItemUI::InitiateAssignVolunteer()
{
    // The selection is set before the event goes out, so that a listener finds this row's
    // volunteer in it. Without a selection the fault is logged and the event is still raised.
    Selected();
    if (openTaskBugetSetPanel)
        openTaskBugetSetPanel->Raise();
    else
        LogFieldFault("openTaskBugetSetPanel");
    Log::Write("Initiate volenteer asignment ");
}

void VolunteerListItemUI::UnassignVolunteer()
{
    Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    if (!task) {
        // Names the link that is missing: the selection itself, or the task within it.
        LogFieldFault(selectedObjects ? "selectedObjects.selectedTask" : "selectedObjects");
        return;
    }
    // The selection's volunteer, which need not be this row's own.
    auto& list = task->assignedVolunteers;
    auto it = std::find(list.begin(), list.end(), selectedObjects->selectedVolunteer);
    // A volunteer who is not on the task leaves the list as it was, and the event below is raised
    // all the same.
    if (it != list.end())
        list.erase(it);
    if (voulneteerUnassigned)
        voulneteerUnassigned->Raise();
    else
        LogFieldFault("voulneteerUnassigned");
}

} // namespace pandal

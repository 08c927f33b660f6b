/*
 * Shows one vendor as a list row and carries out the player's choice of that vendor. OnStart fills
 * the row, and OnFrame refreshes the arrival time and the assign button while a task is selected.
 * Selected stores the choice in the shared selectedObjects and goes on to AttemptOpenShop, which
 * either raises openShop for a vendor with food or assigns the vendor at once; AssignVendor
 * assigns directly and sets the budget too. Both direct routes fill the task's first vendor slot,
 * then lift a halt, then announce the assignment.
 */
#include "panels/VendorListItemUI.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "panels/PanelKit.h"
#include "platform/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(VendorListItemUI, Component)
{
    type.State("costValue", &VendorListItemUI::costValue);

    type.Field("targetVendor", &VendorListItemUI::targetVendor)
        .Field("selectedObjects", &VendorListItemUI::selectedObjects)
        .Field("newVendorAssinged", &VendorListItemUI::newVendorAssinged)
        .Field("openShop", &VendorListItemUI::openShop)
        .Field("goofupResolved", &VendorListItemUI::goofupResolved)
        .Field("iconImage", &VendorListItemUI::iconImage)
        .Field("vendorName", &VendorListItemUI::vendorName)
        .Field("description", &VendorListItemUI::description)
        .Field("ETA", &VendorListItemUI::ETA)
        .Field("assignButton", &VendorListItemUI::assignButton)
        .Field("priceText", &VendorListItemUI::priceText)
        .Operation("SetupUI", &VendorListItemUI::SetupUI)
        .Operation("UpdateUI", &VendorListItemUI::UpdateUI)
        .Operation("Selected", &VendorListItemUI::Selected)
        .Operation("AttemptOpenShop", &VendorListItemUI::AttemptOpenShop)
        .Operation("AssignVendor", &VendorListItemUI::AssignVendor)
        .Operation("CheckIfGoofUpResolved", &VendorListItemUI::CheckIfGoofUpResolved);
}

void VendorListItemUI::OnStart() { SetupUI(targetVendor); }

void VendorListItemUI::OnFrame()
{
    // Having no task selected is passed over silently here, as a log line would otherwise come
    // every frame.
    if (selectedObjects && selectedObjects->selectedTask)
        UpdateUI();
}

// ---- Filling and refreshing ----------------------------------------------------

void VendorListItemUI::SetupUI(Ref<Vendor> vendor)
{
    targetVendor = vendor;
    const Vendor* v = targetVendor.Get();
    if (!v) {
        LogFieldFault("targetVendor");
        return;
    }
    panelkit::Picture(*this, iconImage, "iconImage", v->iconImage);
    panelkit::Write(*this, vendorName, "vendorName", v->vendorName);
    panelkit::Write(*this, description, "description", v->vendorSpeciality);
    WriteArrival(*v);
    WritePrice(*v);
}

// Sums up the vendor's food prices as one price or a range. Prices of 120, 80 and 150 read "€80 to
// €150 a plate"; a single price, or several equal ones, reads as one amount.
void VendorListItemUI::WritePrice(const Vendor& vendor)
{
    Text* label = priceText.Get();
    if (!label)
        return;
    bool any = false;
    std::int32_t low = 0;
    std::int32_t high = 0;
    for (const Ref<Food>& ref : vendor.sellingItems) {
        const Food* food = ref.Get();
        if (!food)
            continue;
        // The first food sets both ends, so the starting 0 never counts as the lowest price.
        low = any ? std::min(low, food->price) : food->price;
        high = any ? std::max(high, food->price) : food->price;
        any = true;
    }
    // Reached when the vendor sells no food, or when none of the listed references is set.
    if (!any)
        label->SetText("Paid from the task's budget");
    else if (low == high)
        label->SetText("€" + std::to_string(low) + " a plate");
    else
        label->SetText("€" + std::to_string(low) + " to €" + std::to_string(high) + " a plate");
}

void VendorListItemUI::UpdateUI()
{
    const Vendor* v = targetVendor.Get();
    const Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    if (!v || !task)
        return;
    WriteArrival(*v);
    const Ref<Vendor> mine(targetVendor);
    // Looks through the whole list, not just the first slot, because a shop order adds its vendor
    // at the end.
    const bool onTask =
        std::find(task->assignedVendors.begin(), task->assignedVendors.end(), mine) != task->assignedVendors.end();
    if (Button* button = assignButton.Get()) {
        // Equal values mean the button is in the wrong state: usable while the vendor is on the
        // task, or resting while it is not. Otherwise the call is skipped, so a steady row sets
        // nothing from frame to frame.
        if (button->interactable == onTask)
            button->SetInteractable(!onTask);
    } else {
        // The flag is shared with WriteArrival, so a row logs one frame fault in all, for
        // whichever reference is found missing first.
        panelkit::LogOnce(*this, loggedFrameFault, "assignButton");
    }
}

void VendorListItemUI::WriteArrival(const Vendor& vendor)
{
    if (!panelkit::Write(ETA, FormatNumber(vendor.estimatedTimeOfArrival) + "min"))
        panelkit::LogOnce(*this, loggedFrameFault, "ETA");
}

// ---- Player actions ------------------------------------------------------------

void VendorListItemUI::Selected()
{
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return;
    }
    // Stored before the shop is asked to open, because ShopUI reads its vendor from
    // selectedObjects.
    selectedObjects->selectedVendor = targetVendor;
    AttemptOpenShop();
}

void VendorListItemUI::AttemptOpenShop()
{
    const Vendor* v = targetVendor.Get();
    if (!v) {
        LogFieldFault("targetVendor");
        return;
    }
    // The presence of a food list decides the route: any entry leads to the shop, and an empty
    // list assigns the vendor here.
    if (!v->sellingItems.empty()) {
        // The order puts the vendor on the task, not the choice.
        if (openShop)
            openShop->Raise();
        else
            LogFieldFault("openShop");
        return;
    }
    // SelectedTask logs what is missing, so its callers only need to return.
    Task* task = SelectedTask();
    if (!task)
        return;
    PutInFirstSlot(*task);
    // Comes before RaiseAssigned, so listeners to the assignment see the task already out of its
    // halt.
    CheckIfGoofUpResolved();
    RaiseAssigned();
}

void VendorListItemUI::AssignVendor()
{
    Task* task = SelectedTask();
    if (!task)
        return;
    if (!targetVendor) {
        LogFieldFault("targetVendor");
        return;
    }
    PutInFirstSlot(*task);
    // Replaces the task's allocation with the row's cost; the assignment in AttemptOpenShop leaves
    // the allocation alone.
    task->budgetAllocated = costValue;
    CheckIfGoofUpResolved();
    RaiseAssigned();
}

void VendorListItemUI::CheckIfGoofUpResolved()
{
    Task* task = SelectedTask();
    // Only a halted task moves on to Assigned. For any other status nothing changes and
    // goofupResolved is not raised.
    if (!task || task->currentStatus != TASK_STATUS::Halted)
        return;
    task->currentStatus = TASK_STATUS::Assigned;
    if (goofupResolved)
        goofupResolved->Raise();
    else
        LogFieldFault("goofupResolved");
}

// ---- Helpers -------------------------------------------------------------------

Task* VendorListItemUI::SelectedTask() const
{
    Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    if (!task)
        LogFieldFault(selectedObjects ? "selectedObjects.selectedTask" : "selectedObjects");
    return task;
}

// Replaces the first vendor and keeps the rest: a list of A, B given C becomes C, B. An empty list
// gains its first entry, since front() needs one to exist.
void VendorListItemUI::PutInFirstSlot(Task& task)
{
    if (task.assignedVendors.empty())
        task.assignedVendors.push_back(targetVendor);
    else
        task.assignedVendors.front() = targetVendor;
}

void VendorListItemUI::RaiseAssigned()
{
    if (newVendorAssinged)
        newVendorAssinged->Raise();
    else
        LogFieldFault("newVendorAssinged");
}

} // namespace pandal

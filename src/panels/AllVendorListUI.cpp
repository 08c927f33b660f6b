/*
 * Matches vendor rows to the selected task by service type: UpdateList makes one pass over the
 * rows, switches each row's own object on or off, and counts the shown ones so that the empty note
 * can follow from the same pass.
 */
#include "panels/AllVendorListUI.h"

#include "panels/VendorListItemUI.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(AllVendorListUI, Component)
{
    type.Field("allVendorListItems", &AllVendorListUI::allVendorListItems)
        .Field("selectedObjects", &AllVendorListUI::selectedObjects)
        .Field("emptyNote", &AllVendorListUI::emptyNote)
        .Operation("UpdateList", &AllVendorListUI::UpdateList);
}

void AllVendorListUI::UpdateList()
{
    const Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    // Without a task there is nothing to compare, so the rows and the note stay as the last call
    // left them.
    if (!task) {
        LogFieldFault(selectedObjects ? "selectedObjects.selectedTask" : "selectedObjects");
        return;
    }
    int shown = 0;
    for (const Ref<VendorListItemUI>& ref : allVendorListItems) {
        VendorListItemUI* row = ref.Get();
        if (!row) {
            LogFieldFault("allVendorListItems", "lists a row that is not set");
            continue;
        }
        const Vendor* vendor = row->targetVendor.Get();
        if (!vendor)
            row->LogFieldFault("targetVendor");
        // A row without a vendor is logged and then hidden, since it can serve no task.
        const bool serves = vendor && vendor->myServiceCatagory == task->serviceType;
        row->Owner().SetActive(serves);
        shown += serves ? 1 : 0;
    }
    if (SceneObject* note = emptyNote.Get())
        note->SetActive(shown == 0);
}

} // namespace pandal

/*
 * Filters a list of vendor rows against the selected task: UpdateList switches each row's object
 * on when its vendor's service category equals the task's service type, and off otherwise. With no
 * task selected, the rows stay as they were.
 */
#include "panels/AllVendorListUI.h"

#include "panels/VendorListItemUI.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(AllVendorListUI, Component)
{
    type.Field("allVendorListItems", &AllVendorListUI::allVendorListItems)
        .Field("selectedObjects", &AllVendorListUI::selectedObjects)
        .Operation("UpdateList", &AllVendorListUI::UpdateList);
}

void AllVendorListUI::UpdateList()
{
    const Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    if (!task) {
        LogFieldFault(selectedObjects ? "selectedObjects.selectedTask" : "selectedObjects");
        return;
    }
    for (const Ref<VendorListItemUI>& ref : allVendorListItems) {
        VendorListItemUI* row = ref.Get();
        if (!row) {
            LogFieldFault("allVendorListItems", "lists a row that is not set");
            continue;
        }
        const Vendor* vendor = row->targetVendor.Get();
        if (!vendor)
            row->LogFieldFault("targetVendor");
        // A row without a vendor is hidden as well; the null test must stay first because the
        // comparison reads through the pointer.
        row->Owner().SetActive(vendor && vendor->myServiceCatagory == task->serviceType);
    }
}

} // namespace pandal

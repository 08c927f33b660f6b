/*
 * Fills one staff card from the record it points to, either through SetUI, which stores the record
 * first, or through UpdateUI after a caller has set targetStaff itself.
 */
#include "panels/AssignedStaffUI.h"

#include "panels/PanelKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(AssignedStaffUI, Component)
{
    type.Field("staffIcon", &AssignedStaffUI::staffIcon)
        .Field("staffName", &AssignedStaffUI::staffName)
        .Field("staffType", &AssignedStaffUI::staffType)
        .Field("targetStaff", &AssignedStaffUI::targetStaff)
        .Operation("SetUI", &AssignedStaffUI::SetUI)
        .Operation("UpdateUI", &AssignedStaffUI::UpdateUI);
}

void AssignedStaffUI::SetUI(Ref<Staff> staff)
{
    targetStaff = staff;
    UpdateUI();
}

void AssignedStaffUI::UpdateUI()
{
    const Staff* staff = targetStaff.Get();
    // With no record, the icon and texts from the last fill stay as they were.
    if (!staff) {
        LogFieldFault("targetStaff");
        return;
    }
    panelkit::Picture(*this, staffIcon, "staffIcon", staff->iconImage);
    panelkit::Write(*this, staffName, "staffName", staff->GetName());
    panelkit::Write(*this, staffType, "staffType", staff->isVendor ? "Vendor" : "Volunteer");
}

} // namespace pandal

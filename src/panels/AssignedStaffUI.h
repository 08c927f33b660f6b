#pragma once
// One staff card on the task details panel: the staff member's icon, name,
// and whether they are a vendor or a volunteer. It does nothing on its own;
// the details panel fills it when it builds the cards.
#include "core/Records.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Image;
class Text;

class AssignedStaffUI final : public Component {
    PANDAL_TYPE(AssignedStaffUI)

    Ref<Image> staffIcon;
    Ref<Text> staffName;
    Ref<Text> staffType;
    Ref<Staff> targetStaff;

    void SetUI(Ref<Staff> staff);
    void UpdateUI();
};

} // namespace pandal

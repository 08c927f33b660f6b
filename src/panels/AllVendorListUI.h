#pragma once
// The vendor list: only the rows whose vendor serves the selected task's kind
// of service are shown. Vendors already on the task stay listed. When no row
// is shown, an optional note says why the list is empty.
#include <vector>

#include "core/SelectedObjects.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class VendorListItemUI;

class AllVendorListUI final : public Component {
    PANDAL_TYPE(AllVendorListUI)

    std::vector<Ref<VendorListItemUI>> allVendorListItems;
    Ref<SelectedObjects> selectedObjects;
    Ref<SceneObject> emptyNote; // optional

    void UpdateList();
};

} // namespace pandal

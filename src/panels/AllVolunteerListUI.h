#pragma once
// The volunteer list's holder. Every row stays visible whatever task is
// selected; the list is shown and hidden through its panel group.
#include <vector>

#include "core/SelectedObjects.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class VolunteerListItemUI;

class AllVolunteerListUI final : public Component {
    PANDAL_TYPE(AllVolunteerListUI)

    std::vector<Ref<VolunteerListItemUI>> allVolunteerListItems;
    Ref<SelectedObjects> selectedObjects;
};

} // namespace pandal

/*
 * Registers the row list and the selection reference by name, with no operation and no filtering.
 */
#include "panels/AllVolunteerListUI.h"

#include "panels/VolunteerListItemUI.h"

namespace pandal {

PANDAL_REGISTER(AllVolunteerListUI, Component)
{
    type.Field("allVolunteerListItems", &AllVolunteerListUI::allVolunteerListItems)
        .Field("selectedObjects", &AllVolunteerListUI::selectedObjects);
}

} // namespace pandal

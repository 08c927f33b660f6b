#pragma once
// The game's enumerations. Member names are shown to the player as spelled.
#include "platform/Enum.h"

namespace pandal {

PANDAL_ENUM(SERVICE_CATEGORIES, Hall, Storage, Flower, SpecialItem, Food, Cleaning, Music, Decoration, Volunteer)
PANDAL_ENUM(TASK_STATUS, Running, RunningLate, Halted, Assigned, NotAssigned, Finished)
PANDAL_ENUM(TASK_PHASE, Preparation, Running)
PANDAL_ENUM(Volunteer_ATRRIBUTES, Artistic, Hardworking, Clever)
PANDAL_ENUM(STAFF_STATUS, Normal, Discontent, OnFire, Sick, MetAnAccedent, CarBrokeDown, StuckOnJam, Busy)
PANDAL_ENUM(CHALLANGES, MUSIC, TRADITION, DECORATION, MANAGEMENT, FOOD, CULTURE)

} // namespace pandal

#pragma once
// The festival's authored records: tasks, staff (volunteers and vendors),
// goof-ups, scheduled conversations and food. Records reference one another;
// none owns another. A task also carries its run-time state, a volunteer its
// status, so every panel and rule holding the record sees the same state.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enumerations.h"
#include "platform/Asset.h"
#include "platform/Reflect.h"
#include "platform/world/Sprite.h"

namespace pandal {

class GoofUp;
class Task;
class Vendor;
class Volunteer;

class Food final : public Asset {
    PANDAL_TYPE(Food)
    std::int32_t price = 0;
    std::string foodName;
    Ref<Sprite> foodImage;
    bool isVeg = false;
};

class Staff : public Asset {
    PANDAL_TYPE(Staff)
    bool isVendor = false;
    Ref<Sprite> iconImage;

    virtual std::string GetName() const = 0;
    // No rule uses it; it answers as not implemented.
    virtual void EffectProgress(Task* task);
};

class Volunteer final : public Staff {
    PANDAL_TYPE(Volunteer)
    std::string volunteerName;
    std::string volunteerDescription;
    float creativeRating = 0.0f;
    float hardWorkingRating = 0.0f;
    float clevernessRating = 0.0f;
    STAFF_STATUS myCurrentStatus = STAFF_STATUS::Normal;
    std::string taskAssignmentKnot;
    std::vector<CHALLANGES> volunteerExperties;
    float fatigue = 0.0f;

    std::string GetName() const override { return volunteerName; }
};

class Vendor final : public Staff {
    PANDAL_TYPE(Vendor)
    std::string vendorName;
    std::string vendorSpeciality;
    SERVICE_CATEGORIES myServiceCatagory = SERVICE_CATEGORIES::Hall;
    float orderProcessingTime = 0.0f;
    float estimatedTimeOfArrival = 0.0f;
    float costDeltaPercentage = 0.0f;
    std::vector<Ref<Food>> sellingItems;

    std::string GetName() const override { return vendorName; }
};

class GoofUp final : public Asset {
    PANDAL_TYPE(GoofUp)
    std::string goofUpName;
    std::string goofUpDescription;
    bool isByPlayer = false;
    std::string inkleKnotName;
    std::string resolveInkleName;
};

class Converstation final : public Asset {
    PANDAL_TYPE(Converstation)
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t min = 0;
    std::string inkelKnotName;
    bool done = false;
    Ref<Volunteer> targetVolunteer;
};

class Task final : public Asset {
    PANDAL_TYPE(Task)
    std::string taskName;
    Ref<Sprite> iconImage;
    std::string tastDescription;
    float startDay = 0.0f;
    float startHour = 0.0f;
    float startMin = 0.0f;
    float startTime = 0.0f;
    float runnintTime = 0.0f;
    float budgetSweetSpot = 0.0f;
    std::int32_t noOfItemsOrdered = 0;
    SERVICE_CATEGORIES serviceType = SERVICE_CATEGORIES::Hall;
    std::vector<CHALLANGES> challanges;
    std::vector<Ref<GoofUp>> playerGoofUps;
    std::vector<Ref<GoofUp>> randomGoofUps;
    std::vector<Ref<Volunteer>> correctVolunteers;
    float budgetAllocated = 0.0f;
    std::vector<Ref<Vendor>> assignedVendors;
    std::vector<Ref<Volunteer>> assignedVolunteers;
    TASK_STATUS currentStatus = TASK_STATUS::NotAssigned;
    std::vector<std::string> positiveEffectors;
    std::vector<std::string> negetiveEffectors;

    // Back to unassigned; authored fields, startTime and noOfItemsOrdered stay.
    void ResetTask();
};

} // namespace pandal

#include "core/Records.h"

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(Food, Asset)
{
    type.Field("price", &Food::price)
        .Field("foodName", &Food::foodName)
        .Field("foodImage", &Food::foodImage)
        .Field("isVeg", &Food::isVeg);
}

PANDAL_REGISTER(Staff, Asset)
{
    type.Field("isVendor", &Staff::isVendor).Field("iconImage", &Staff::iconImage);
}

void Staff::EffectProgress(Task*)
{
    Log::Write(GetType().Name() + ".EffectProgress is not implemented");
}

PANDAL_REGISTER(Volunteer, Staff)
{
    type.Field("volunteerName", &Volunteer::volunteerName)
        .Field("volunteerDescription", &Volunteer::volunteerDescription)
        .Field("creativeRating", &Volunteer::creativeRating)
        .Field("hardWorkingRating", &Volunteer::hardWorkingRating)
        .Field("clevernessRating", &Volunteer::clevernessRating)
        .Field("myCurrentStatus", &Volunteer::myCurrentStatus)
        .Field("taskAssignmentKnot", &Volunteer::taskAssignmentKnot)
        .Field("volunteerExperties", &Volunteer::volunteerExperties)
        .Field("fatigue", &Volunteer::fatigue);
}

PANDAL_REGISTER(Vendor, Staff)
{
    type.Field("vendorName", &Vendor::vendorName)
        .Field("vendorSpeciality", &Vendor::vendorSpeciality)
        .Field("myServiceCatagory", &Vendor::myServiceCatagory)
        .Field("orderProcessingTime", &Vendor::orderProcessingTime)
        .Field("estimatedTimeOfArrival", &Vendor::estimatedTimeOfArrival)
        .Field("costDeltaPercentage", &Vendor::costDeltaPercentage)
        .Field("sellingItems", &Vendor::sellingItems);
}

PANDAL_REGISTER(GoofUp, Asset)
{
    type.Field("goofUpName", &GoofUp::goofUpName)
        .Field("goofUpDescription", &GoofUp::goofUpDescription)
        .Field("isByPlayer", &GoofUp::isByPlayer)
        .Field("inkleKnotName", &GoofUp::inkleKnotName)
        .Field("resolveInkleName", &GoofUp::resolveInkleName);
}

PANDAL_REGISTER(Converstation, Asset)
{
    type.Field("day", &Converstation::day)
        .Field("hour", &Converstation::hour)
        .Field("min", &Converstation::min)
        .Field("inkelKnotName", &Converstation::inkelKnotName)
        .Field("done", &Converstation::done)
        .Field("targetVolunteer", &Converstation::targetVolunteer);
}

PANDAL_REGISTER(Task, Asset)
{
    type.Field("taskName", &Task::taskName)
        .Field("iconImage", &Task::iconImage)
        .Field("tastDescription", &Task::tastDescription)
        .Field("startDay", &Task::startDay)
        .Field("startHour", &Task::startHour)
        .Field("startMin", &Task::startMin)
        .Field("startTime", &Task::startTime)
        .Field("runnintTime", &Task::runnintTime)
        .Field("budgetSweetSpot", &Task::budgetSweetSpot)
        .Field("noOfItemsOrdered", &Task::noOfItemsOrdered)
        .Field("serviceType", &Task::serviceType)
        .Field("challanges", &Task::challanges)
        .Field("playerGoofUps", &Task::playerGoofUps)
        .Field("randomGoofUps", &Task::randomGoofUps)
        .Field("correctVolunteers", &Task::correctVolunteers)
        .Field("budgetAllocated", &Task::budgetAllocated)
        .Field("assignedVendors", &Task::assignedVendors)
        .Field("assignedVolunteers", &Task::assignedVolunteers)
        .Field("currentStatus", &Task::currentStatus)
        .Field("positiveEffectors", &Task::positiveEffectors)
        .Field("negetiveEffectors", &Task::negetiveEffectors)
        .Operation("ResetTask", &Task::ResetTask);
}

void Task::ResetTask()
{
    assignedVendors.clear();
    assignedVolunteers.clear();
    budgetAllocated = 0.0f;
    currentStatus = TASK_STATUS::NotAssigned;
    positiveEffectors.clear();
    negetiveEffectors.clear();
}

} // namespace pandal

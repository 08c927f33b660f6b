/*
 * Describes the festival's records to the reflection system and puts a task back to its unassigned
 * state. Each registration block names a type, its base and its fields by member pointer, and the
 * qualifiers chained after a field, such as Range or Displayed, belong to the field just before
 * them. Volunteer and Vendor register on top of Staff, so the fields they share are listed once,
 * there.
 */
#include "core/Records.h"

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(Food, Asset)
{
    type.Field("price", &Food::price).Range(0, 1e6)
        .Field("foodName", &Food::foodName).Displayed()
        .Field("foodImage", &Food::foodImage)
        .Field("isVeg", &Food::isVeg);
}

// Staff has a pure virtual GetName, so it is never created itself; it is registered as the base of
// the two kinds of staff.
PANDAL_REGISTER(Staff, Asset)
{
    type.Field("isVendor", &Staff::isVendor).Field("iconImage", &Staff::iconImage);
}

// The task is ignored and nothing changes: a call only writes a log line, and a subclass that
// wants an effect must override this.
void Staff::EffectProgress(Task*)
{
    Log::Write(GetType().Name() + ".EffectProgress is not implemented");
}

PANDAL_REGISTER(Volunteer, Staff)
{
    type.Field("volunteerName", &Volunteer::volunteerName).Displayed()
        .Field("volunteerDescription", &Volunteer::volunteerDescription).Displayed()
        .Field("creativeRating", &Volunteer::creativeRating).Range(0, 10)
        .Field("hardWorkingRating", &Volunteer::hardWorkingRating).Range(0, 10)
        .Field("clevernessRating", &Volunteer::clevernessRating).Range(0, 10)
        .Field("myCurrentStatus", &Volunteer::myCurrentStatus)
        .Field("taskAssignmentKnot", &Volunteer::taskAssignmentKnot)
        .Field("volunteerExperties", &Volunteer::volunteerExperties)
        .Field("fatigue", &Volunteer::fatigue).Range(0, 100);
}

// The cost delta is the one range here that goes below zero, down to -100.
PANDAL_REGISTER(Vendor, Staff)
{
    type.Field("vendorName", &Vendor::vendorName).Displayed()
        .Field("vendorSpeciality", &Vendor::vendorSpeciality).Displayed()
        .Field("myServiceCatagory", &Vendor::myServiceCatagory)
        .Field("orderProcessingTime", &Vendor::orderProcessingTime).Range(0, 1440)
        .Field("estimatedTimeOfArrival", &Vendor::estimatedTimeOfArrival).Range(0, 1440)
        .Field("costDeltaPercentage", &Vendor::costDeltaPercentage).Range(-100, 1000)
        .Field("sellingItems", &Vendor::sellingItems);
}

// Only the name and description are marked as displayed; the two knot names are not.
PANDAL_REGISTER(GoofUp, Asset)
{
    type.Field("goofUpName", &GoofUp::goofUpName).Displayed()
        .Field("goofUpDescription", &GoofUp::goofUpDescription).Displayed()
        .Field("isByPlayer", &GoofUp::isByPlayer)
        .Field("inkleKnotName", &GoofUp::inkleKnotName)
        .Field("resolveInkleName", &GoofUp::resolveInkleName);
}

PANDAL_REGISTER(Converstation, Asset)
{
    type.Field("day", &Converstation::day).Range(0, 30)
        .Field("hour", &Converstation::hour).Range(0, 23)
        .Field("min", &Converstation::min).Range(0, 59)
        .Field("inkelKnotName", &Converstation::inkelKnotName)
        .Field("done", &Converstation::done)
        .Field("targetVolunteer", &Converstation::targetVolunteer);
}

// Authored fields and run-time state are registered side by side, so this list alone does not show
// which ones a reset clears. ResetTask is registered too, as an operation under its own name.
PANDAL_REGISTER(Task, Asset)
{
    type.Field("taskName", &Task::taskName).Displayed()
        .Field("iconImage", &Task::iconImage)
        .Field("tastDescription", &Task::tastDescription).Displayed()
        .Field("startDay", &Task::startDay).Range(0, 30)
        .Field("startHour", &Task::startHour).Range(0, 23)
        .Field("startMin", &Task::startMin).Range(0, 59)
        .Field("startTime", &Task::startTime).Range(0, 744)
        .Field("runnintTime", &Task::runnintTime).Positive(720)
        .Field("budgetSweetSpot", &Task::budgetSweetSpot).Range(0, 1e9)
        .Field("noOfItemsOrdered", &Task::noOfItemsOrdered).Range(0, 1e6)
        .Field("serviceType", &Task::serviceType)
        .Field("challanges", &Task::challanges)
        .Field("playerGoofUps", &Task::playerGoofUps)
        .Field("randomGoofUps", &Task::randomGoofUps)
        .Field("correctVolunteers", &Task::correctVolunteers)
        .Field("budgetAllocated", &Task::budgetAllocated).Range(0, 1e9)
        .Field("assignedVendors", &Task::assignedVendors)
        .Field("assignedVolunteers", &Task::assignedVolunteers)
        .Field("currentStatus", &Task::currentStatus)
        .Field("positiveEffectors", &Task::positiveEffectors)
        .Field("negetiveEffectors", &Task::negetiveEffectors)
        .Operation("ResetTask", &Task::ResetTask);
}

// Run-time assignments go, while correctVolunteers and noOfItemsOrdered stay. A food task with 120
// items ordered for 100 guests therefore still counts as needing food in the bot's NeedsFood after
// a reset, because its vendor list is empty.
void Task::ResetTask()
{
    // Only the references are dropped; the vendor and volunteer records, and a volunteer's own
    // status, are not touched.
    assignedVendors.clear();
    assignedVolunteers.clear();
    budgetAllocated = 0.0f;
    // Matches the member's default and must change together with the lists above, or the task
    // would claim a status its empty lists contradict.
    currentStatus = TASK_STATUS::NotAssigned;
    positiveEffectors.clear();
    negetiveEffectors.clear();
}

} // namespace pandal

#include <gtest/gtest.h>

#include "core/Records.h"

namespace pandal::test {
namespace {

TEST(RecordsTest, ResetTaskClearsRunTimeStateOnly)
{
    Volunteer volunteer;
    Vendor vendor;
    Task task;
    task.taskName = "Bhog Cooking";
    task.startTime = 35.0f;
    task.noOfItemsOrdered = 4;
    task.budgetSweetSpot = 900.0f;
    task.assignedVolunteers.emplace_back(&volunteer);
    task.assignedVendors.emplace_back(&vendor);
    task.budgetAllocated = 1200.0f;
    task.currentStatus = TASK_STATUS::Halted;
    task.positiveEffectors = {"Well staffed"};
    task.negetiveEffectors = {"Late"};

    task.ResetTask();

    EXPECT_TRUE(task.assignedVolunteers.empty());
    EXPECT_TRUE(task.assignedVendors.empty());
    EXPECT_EQ(task.budgetAllocated, 0.0f);
    EXPECT_EQ(task.currentStatus, TASK_STATUS::NotAssigned);
    EXPECT_TRUE(task.positiveEffectors.empty());
    EXPECT_TRUE(task.negetiveEffectors.empty());
    EXPECT_EQ(task.taskName, "Bhog Cooking");
    EXPECT_EQ(task.startTime, 35.0f);
    EXPECT_EQ(task.noOfItemsOrdered, 4);
    EXPECT_EQ(task.budgetSweetSpot, 900.0f);
}

TEST(RecordsTest, StaffNamesAndEnumerationNamesAsSpelled)
{
    Volunteer volunteer;
    volunteer.volunteerName = "Mrs. Sarkar";
    Vendor vendor;
    vendor.vendorName = "Kumartuli Arts";
    const Staff& a = volunteer;
    const Staff& b = vendor;
    EXPECT_EQ(a.GetName(), "Mrs. Sarkar");
    EXPECT_EQ(b.GetName(), "Kumartuli Arts");
    EXPECT_EQ(EnumName(TASK_STATUS::NotAssigned), "NotAssigned");
    EXPECT_EQ(EnumName(STAFF_STATUS::MetAnAccedent), "MetAnAccedent");
    EXPECT_EQ(EnumName(CHALLANGES::MUSIC), "MUSIC");
    EXPECT_EQ(EnumName(SERVICE_CATEGORIES::SpecialItem), "SpecialItem");
}

} // namespace
} // namespace pandal::test

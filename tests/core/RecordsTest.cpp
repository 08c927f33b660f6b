/*
 * Checks the record types in two ways: by filling them in memory, and by loading them as JSON
 * through an Engine. The in-memory tests cover what ResetTask clears and keeps, and the names that
 * staff and enumerations give. The loading test writes one small records file at a time into a
 * scratch folder, loads it with a new Engine and reads the resulting LoadError list, then finishes
 * with a file whose values must be accepted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Records.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "support/ScratchFolder.h"

namespace pandal::test {
namespace {

// The fields that must survive the reset get values such as 35 and 900, so a reset that also
// cleared them would fail the last four checks.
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
    // Reading through a Staff reference proves that GetName dispatches to the derived record,
    // since volunteers and vendors keep their names in different fields.
    const Staff& a = volunteer;
    const Staff& b = vendor;
    EXPECT_EQ(a.GetName(), "Mrs. Sarkar");
    EXPECT_EQ(b.GetName(), "Kumartuli Arts");
    EXPECT_EQ(EnumName(TASK_STATUS::NotAssigned), "NotAssigned");
    EXPECT_EQ(EnumName(STAFF_STATUS::MetAnAccedent), "MetAnAccedent");
    EXPECT_EQ(EnumName(CHALLANGES::MUSIC), "MUSIC");
    EXPECT_EQ(EnumName(SERVICE_CATEGORIES::SpecialItem), "SpecialItem");
}

TEST(RecordsTest, NumbersNoRuleCanUseAreRefusedAtLoadWithThePath)
{
    namespace fs = std::filesystem;
    fs::path dir = ScratchFolder("pandal-record-ranges", {"assets"});
    struct Case { const char* asset; const char* field; };
    // Each case holds one record with a single bad number, so exactly one error is expected and
    // its path must end in that field.
    const Case cases[] = {
        {R"({"id": "t", "type": "Task", "startHour": 25})", "startHour"},
        {R"({"id": "t", "type": "Task", "startDay": -1})", "startDay"},
        {R"({"id": "t", "type": "Task", "runnintTime": 0})", "runnintTime"},
        {R"({"id": "t", "type": "Task", "budgetSweetSpot": -5})", "budgetSweetSpot"},
        {R"({"id": "c", "type": "Converstation", "min": 60})", "min"},
        {R"({"id": "c", "type": "Converstation", "day": 100000})", "day"},
        {R"({"id": "v", "type": "Volunteer", "creativeRating": 1000})", "creativeRating"},
        {R"({"id": "f", "type": "Food", "price": -3})", "price"},
    };
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadContent reads it. Opening it also truncates the previous case's
        // record.
        std::ofstream(dir / "assets/records.json") << R"({"assets": [)" << c.asset << "]}";
        std::vector<LoadError> errors;
        Engine engine;
        EXPECT_FALSE(engine.LoadContent(dir.string(), errors)) << c.asset;
        ASSERT_EQ(errors.size(), 1u) << c.asset;
        EXPECT_EQ(errors[0].path, std::string("$.assets[0].") + c.field) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find("out of range"), std::string::npos) << errors[0].ToString();
    }
    // Fractions pass (day 2.9, hour 16.7, running time 0.5), and so does 23:59, the last minute of
    // a day. Together with the refused hour 25 and minute 60 this pins both sides of the ranges.
    std::ofstream(dir / "assets/records.json") << R"({"assets": [{"id": "t", "type": "Task", "startDay": 2.9,
        "startHour": 16.7, "runnintTime": 0.5}, {"id": "c", "type": "Converstation", "day": 3, "hour": 23, "min": 59}]})";
    std::vector<LoadError> errors;
    Engine engine;
    EXPECT_TRUE(engine.LoadContent(dir.string(), errors)) << (errors.empty() ? "" : errors[0].ToString());
    fs::remove_all(dir);
}

} // namespace
} // namespace pandal::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/TypeInfo.h"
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

// Every ranged number of every record, probed at its edges: the edge itself
// loads (unless the range is open there) and one past it (or the nearest a float
// can tell) is refused with the field's path. The table is what the rules can
// use; a range registered without a row here is named too.
TEST(RecordsTest, EveryRangedRecordNumberHoldsAtBothEdges)
{
    namespace fs = std::filesystem;
    struct Row { const char* type; const char* field; double min, max; bool aboveMin = false; };
    const Row rows[] = {
        {"Food", "price", 0, 1e6},
        {"Volunteer", "creativeRating", 0, 10},
        {"Volunteer", "hardWorkingRating", 0, 10},
        {"Volunteer", "clevernessRating", 0, 10},
        {"Volunteer", "fatigue", 0, 100},
        {"Vendor", "orderProcessingTime", 0, 1440},
        {"Vendor", "estimatedTimeOfArrival", 0, 1440},
        {"Vendor", "costDeltaPercentage", -100, 1000},
        {"Converstation", "day", 0, 30},
        {"Converstation", "hour", 0, 23},
        {"Converstation", "min", 0, 59},
        {"Task", "startDay", 0, 30},
        {"Task", "startHour", 0, 23},
        {"Task", "startMin", 0, 59},
        {"Task", "startTime", 0, 744},
        {"Task", "runnintTime", 0, 720, true},
        {"Task", "budgetSweetSpot", 0, 1e9},
        {"Task", "noOfItemsOrdered", 0, 1e6},
        {"Task", "budgetAllocated", 0, 1e9},
    };
    fs::path dir = ScratchFolder("pandal-record-edges", {"assets"});
    auto number = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
    };
    for (const Row& row : rows) {
        // One past the edge, or the nearest a float field can tell from it.
        auto past = [](double edge) { return std::max(1.0, std::abs(edge) * 1e-6); };
        const std::pair<double, bool> probes[] = {{row.min, !row.aboveMin},
                                                  {row.min - past(row.min), false},
                                                  {row.max, true},
                                                  {row.max + past(row.max), false}};
        for (const auto& [value, loads] : probes) {
            SCOPED_TRACE(std::string(row.type) + "." + row.field + " = " + number(value));
            std::ofstream(dir / "assets/records.json") << R"({"assets": [{"id": "r", "type": ")" << row.type
                                                       << R"(", ")" << row.field << R"(": )" << number(value) << "}]}";
            std::vector<LoadError> errors;
            Engine engine;
            EXPECT_EQ(engine.LoadContent(dir.string(), errors), loads)
                << (errors.empty() ? std::string("loaded") : errors[0].ToString());
            if (!loads && !errors.empty()) {
                EXPECT_EQ(errors[0].path, std::string("$.assets[0].") + row.field) << errors[0].ToString();
            }
        }
    }
    for (const char* typeName : {"Food", "Volunteer", "Vendor", "GoofUp", "Converstation", "Task"}) {
        const TypeInfo* type = TypeRegistry::Find(typeName);
        ASSERT_NE(type, nullptr) << typeName;
        for (const FieldInfo* field : type->AllFields()) {
            const FieldKind kind = field->type->kind;
            if (!field->range.IsSet() || (kind != FieldKind::Int && kind != FieldKind::Float))
                continue;
            bool listed = false;
            for (const Row& row : rows)
                listed |= field->name == row.field && type->IsA(*TypeRegistry::Find(row.type));
            EXPECT_TRUE(listed) << typeName << "." << field->name << " has a range but no row";
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace pandal::test

// Every number (and vector) a designer writes into content is held to a range with a top: a
// huge value (a scale of 1e19, a count of 4e9) is refused where it is written,
// not met later as a vanished city or a frozen loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/FieldType.h"
#include "platform/TypeInfo.h"

namespace pandal::test {
namespace {

bool IsNumber(const FieldType* type)
{
    while (type && type->kind == FieldKind::List)
        type = type->element;
    return type && (type->kind == FieldKind::Int || type->kind == FieldKind::Float || type->kind == FieldKind::Vec2);
}

TEST(FieldBounds, EveryAuthoredNumberHasAnUpperBound)
{
    std::string unbounded;
    for (const TypeInfo* type : TypeRegistry::All())
        for (const FieldInfo& field : type->fields)
            if (IsNumber(field.type) && !std::isfinite(field.range.max))
                unbounded += " " + type->Name() + "." + field.name;
    EXPECT_EQ(unbounded, "");
}

} // namespace
} // namespace pandal::test

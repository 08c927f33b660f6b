/*
 * Checks that registered fields and operations reach the right memory when they are given a base
 * pointer that differs from the object's own address. Layered puts another base in front of
 * Component to force that difference. The test creates the object through its type info, compares
 * field addresses, then invokes operations by name and looks at the members they change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal::test {

// An interface ahead of the engine's base: the object's Tracked part is not at
// its start, as on a control that also handles pointers.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Heard() { ++heard; }
    int heard = 0;
};

class Layered : public Listener, public Component {
    PANDAL_TYPE(Layered)
public:
    std::string label;
    std::int32_t count = 0;
    std::vector<float> weights;
    float kept = 0.0f;
    void Bump() { ++count; }
    void SetCount(std::int32_t n) { count = n; }
    // Takes a reference and returns a value, so registration has to cope with both; Invoke is
    // called below without using the result.
    int Rename(const std::string& text)
    {
        label = text;
        return 0;
    }
};

PANDAL_REGISTER(Layered, Component)
{
    type.Field("label", &Layered::label)
        .Field("count", &Layered::count)
        .Field("weights", &Layered::weights)
        .State("kept", &Layered::kept)
        .Operation("Bump", &Layered::Bump)
        .Operation("SetCount", &Layered::SetCount)
        .Operation("Rename", &Layered::Rename);
}

TEST(ReflectTest, FieldsAndOperationsReachTheObjectWhereverItsEngineBaseSits)
{
    const TypeInfo& type = Layered::StaticType();
    std::unique_ptr<Tracked> made = type.Create();
    ASSERT_TRUE(made);
    Tracked* tracked = made.get();
    // This cast moves the pointer back by the offset of the base within Layered; reinterpreting
    // the address would not.
    auto* object = static_cast<Layered*>(tracked);
    // If the two addresses were equal, the checks below would pass even without any pointer
    // adjustment.
    ASSERT_NE(static_cast<void*>(tracked), static_cast<void*>(object));

    struct Case { const char* name; void* place; };
    const Case fields[] = {{"label", &object->label}, {"count", &object->count}, {"weights", &object->weights}};
    for (const Case& c : fields) {
        const FieldInfo* field = type.FindField(c.name);
        ASSERT_TRUE(field) << c.name;
        EXPECT_EQ(field->Get(tracked), c.place) << c.name;
    }
    ASSERT_EQ(type.AllStateFields().size(), 1u);
    EXPECT_EQ(type.AllStateFields()[0]->Get(tracked), &object->kept);
    // State fields are listed with a run-time mark; the three plain fields above do not appear in
    // this list, as its size of 1 shows.
    EXPECT_TRUE(type.AllStateFields()[0]->runTime);

    type.FindOperation("Bump")->Invoke(tracked, Argument{});
    EXPECT_EQ(object->count, 1);
    type.FindOperation("SetCount")->Invoke(tracked, Argument::FromNumber(7));
    EXPECT_EQ(object->count, 7);
    type.FindOperation("Rename")->Invoke(tracked, Argument::FromText("lamp"));
    EXPECT_EQ(object->label, "lamp");
    // Bump raises count, not this counter, which lies in the base ahead of Component.
    EXPECT_EQ(object->heard, 0);
    EXPECT_EQ(type.FindOperation("Bump")->argType, nullptr);
    // The parameter is a const reference, but the argument type is that of the plain string. Bump
    // takes nothing and so has null.
    EXPECT_EQ(type.FindOperation("Rename")->argType, &StringFieldType());
}

} // namespace pandal::test

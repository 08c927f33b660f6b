/*
 * Describes types by name, base and member lists, and keeps a registry of them by name. Lookups
 * walk the chain of base pointers from the derived type upwards, while the All... lists are built
 * from the root down. The registry holds addresses, not copies, so a registered TypeInfo has to
 * stay alive and in place.
 */
#include "platform/TypeInfo.h"

#include <map>

#include "platform/Log.h"
#include "platform/Reflect.h"

namespace pandal {

Argument Argument::FromBool(bool value)
{
    Argument a;
    a.kind = Kind::Bool;
    a.boolean = value;
    // Bool and number mirror each other, so true also reads as 1.0 and a non-zero number also
    // reads as true.
    a.number = value ? 1.0 : 0.0;
    return a;
}
Argument Argument::FromNumber(double value)
{
    Argument a;
    a.kind = Kind::Number;
    a.number = value;
    a.boolean = value != 0.0;
    return a;
}
Argument Argument::FromText(std::string value)
{
    Argument a;
    a.kind = Kind::Text;
    a.text = std::move(value);
    return a;
}
Argument Argument::FromRef(const Tracked* value)
{
    Argument a;
    a.kind = Kind::Ref;
    a.ref = RefBase(value);
    return a;
}

TypeInfo::TypeInfo(std::string typeName, const TypeInfo* baseType, Category typeCategory)
    : name(std::move(typeName)), base(baseType), category(typeCategory)
{
    // The flags are copied once, here, so a base must have its own set before a derived type is
    // constructed.
    if (base) {
        hasFrame = base->hasFrame;
        hasFixedStep = base->hasFixedStep;
    }
}

bool TypeInfo::IsA(const TypeInfo& other) const
{
    // Compares addresses, not names; a type counts as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

bool TypeInfo::IsComponent() const { return category == Category::Component; }
bool TypeInfo::IsAsset() const { return category == Category::Asset; }

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    // Own fields come first, so a derived field hides a base field of the same name. The result
    // points into the vector, and adding fields later can invalidate it.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName)
                return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OperationInfo& op : t->operations)
            if (op.name == operationName)
                return &op;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const
{
    std::vector<const FieldInfo*> out;
    // Recursion puts the root type's fields first. Unlike FindField, this keeps both of two fields
    // that share a name.
    if (base)
        out = base->AllFields();
    for (const FieldInfo& f : fields)
        out.push_back(&f);
    return out;
}

std::vector<const FieldInfo*> TypeInfo::AllStateFields() const
{
    std::vector<const FieldInfo*> out;
    if (base)
        out = base->AllStateFields();
    for (const FieldInfo& f : stateFields)
        out.push_back(&f);
    return out;
}

namespace {
struct Registry {
    // The transparent comparator lets Find search with a string_view without building a string.
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::vector<const TypeInfo*> all;
};
Registry& GetRegistry()
{
    // Built on first use, so types can register during static initialisation whatever the order of
    // the source files.
    static Registry registry;
    return registry;
}
} // namespace

void TypeRegistry::Register(const TypeInfo& type)
{
    Registry& r = GetRegistry();
    // emplace keeps an existing entry, so the first type of a name wins. Registering the same
    // object again is silent, and neither case adds a second entry to `all`.
    auto [it, inserted] = r.byName.emplace(type.Name(), &type);
    if (!inserted) {
        if (it->second != &type)
            Log::Write("Type registry: two types are named " + type.Name());
        return;
    }
    r.all.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    Registry& r = GetRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return GetRegistry().all; }

namespace detail {
TypeInfo::Category CategoryOf(const TypeInfo* base)
{
    return base ? base->GetCategory() : TypeInfo::Category::Abstract;
}
} // namespace detail

} // namespace pandal

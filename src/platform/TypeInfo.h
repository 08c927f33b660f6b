#pragma once
// The one type registry. Each component and asset type registers its authored
// fields and public operations beside its definition (see Reflect.h); the
// loaders, response lists, the headless driver and the content checker all go
// through it and know no concrete type.
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FieldType.h"
#include "platform/Handle.h"

namespace pandal {

class LoadContext;
class Tracked;

// The values an authored number may take, declared beside its field. Lists and
// vectors of numbers hold each of their numbers to it.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool aboveMin = false; // the minimum itself is out (sizes, rates)

    bool IsSet() const { return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity(); }
    bool Contains(double value) const { return (aboveMin ? value > min : value >= min) && value <= max; }
    // "from 0 to 23", "at least 0", "above 0", "at most 1".
    std::string Describe() const;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // The object as its own type (one function for all of a type's fields), and
    // the member's place in it: data, so that registering a type makes no code
    // of its own for each field.
    void* (*owner)(Tracked* object) = nullptr;
    std::ptrdiff_t offset = 0;
    FieldRange range;
    bool runTime = false; // saved with a game, never authored
    bool displayed = false; // text a player reads, so its characters must be in the game's font

    void* Get(Tracked* object) const { return static_cast<char*>(owner(object)) + offset; }
    // Sets the field from content and holds it to its range; faults go to the context.
    void Load(Tracked* object, const Json& json, LoadContext& context, const std::string& path) const;
};

// The argument a response list or the driver hands to an operation.
struct Argument {
    enum class Kind { None, Bool, Number, Text, Ref } kind = Kind::None;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    RefBase ref;

    static Argument FromBool(bool value);
    static Argument FromNumber(double value);
    static Argument FromText(std::string value);
    static Argument FromRef(const Tracked* value);
};

struct OperationInfo {
    std::string name;
    const FieldType* argType = nullptr; // nullptr: takes no argument
    // The member function, kept as its bytes, and the call that knows its type.
    void (*call)(const OperationInfo& operation, Tracked* object, const Argument& argument) = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};

    void Invoke(Tracked* object, const Argument& argument) const { call(*this, object, argument); }
};

class TypeInfo {
public:
    enum class Category { Abstract, SceneObject, Component, Asset };

    TypeInfo(std::string name, const TypeInfo* base, Category category);

    const std::string& Name() const { return name; }
    const TypeInfo* Base() const { return base; }
    Category GetCategory() const { return category; }
    bool IsA(const TypeInfo& other) const;
    bool IsComponent() const;
    bool IsAsset() const;
    bool CanCreate() const { return static_cast<bool>(factory); }
    std::unique_ptr<Tracked> Create() const { return factory ? factory() : nullptr; }

    // Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
    // Own and inherited fields, bases first.
    std::vector<const FieldInfo*> AllFields() const;
    // Own and inherited run-time fields, bases first.
    std::vector<const FieldInfo*> AllStateFields() const;

    // Which lifecycle calls the type overrides, so the loop skips the rest.
    bool hasFrame = false;
    bool hasFixedStep = false;

    std::unique_ptr<Tracked> (*factory)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> stateFields;
    std::vector<OperationInfo> operations;

private:
    std::string name;
    const TypeInfo* base;
    Category category;
};

class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
};

} // namespace pandal

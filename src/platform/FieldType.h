#pragma once
// How reflection reads, writes and loads one kind of field. Every field kind
// (numbers, texts, enumerations, vectors, references, lists, response lists)
// has one FieldType, made once by FieldCodec<X> in Reflect.h.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pandal {

class EnumInfo;
class LoadContext;
class Tracked;
class TypeInfo;

using Json = nlohmann::json;

// Where a prefab template's objects and components went in one copy of it;
// anything outside the template (assets) maps to itself.
class CloneMap {
public:
    virtual Tracked* Map(Tracked* target) const = 0;

protected:
    ~CloneMap() = default;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Color,
    ObjectRef,
    ComponentRef,
    AssetRef,
    List,
    Responses,
};

struct FieldType {
    FieldKind kind = FieldKind::Bool;
    const TypeInfo& (*refType)() = nullptr; // references: the type the target must be (lazy: types may refer to themselves)
    const EnumInfo* enumInfo = nullptr;   // enumerations
    const FieldType* element = nullptr;   // lists

    // Sets the field from content; reports faults to the context.
    void (*load)(void* field, const Json& json, LoadContext& context, const std::string& path) = nullptr;
    // The field as the driver prints and compares it.
    std::string (*toText)(const void* field) = nullptr;
    // Sets the field from the driver's text form; false with a reason when it can't.
    bool (*fromText)(void* field, std::string_view text, std::string& error) = nullptr;
    // Lists.
    std::size_t (*count)(const void* field) = nullptr;
    void* (*at)(void* field, std::size_t index) = nullptr;
    void (*resize)(void* field, std::size_t count) = nullptr;
    // References: the live target or nullptr.
    Tracked* (*deref)(const void* field) = nullptr;
    // Copies a template's field into its copy, references moved through the map.
    void (*clone)(void* field, const void* from, const CloneMap& map) = nullptr;

    bool IsRef() const
    {
        return kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef || kind == FieldKind::AssetRef;
    }
    bool IsNumeric() const { return kind == FieldKind::Int || kind == FieldKind::Float; }
    std::string Describe() const;
    // Every part of the value can be copied by clone (lists: their elements too).
    bool CanClone() const { return clone && (kind != FieldKind::List || (element && element->CanClone())); }
};

} // namespace pandal

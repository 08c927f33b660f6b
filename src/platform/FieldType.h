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
    // References: the live target or nullptr.
    Tracked* (*deref)(const void* field) = nullptr;

    bool IsRef() const
    {
        return kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef || kind == FieldKind::AssetRef;
    }
    bool IsNumeric() const { return kind == FieldKind::Int || kind == FieldKind::Float; }
    std::string Describe() const;
};

} // namespace pandal

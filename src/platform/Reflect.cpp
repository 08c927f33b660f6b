// Field codecs of the engine's built-in kinds, and the shared helpers behind
// the templated ones in Reflect.h.
//
// Sections: scalar kinds; enumerations; references; lists; arguments; registration.
#include "platform/Reflect.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/JsonQuote.h"
#include "platform/LoadContext.h"
#include "platform/NumberFormat.h"
#include "platform/SceneObject.h"

namespace pandal {

namespace {

std::string KindOf(const Json& json)
{
    // The JSON library keeps signed, unsigned and floating numbers as separate types; the default
    // branch describes them alike.
    switch (json.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a number";
    }
}

void WrongType(LoadContext& context, const std::string& path, const char* wanted, const Json& json)
{
    context.Error(path, std::string("expected ") + wanted + ", found " + KindOf(json));
}

// Copies the text because strtod needs a terminating zero, which a view need not have. The whole
// text must be used up: "12" parses, while "12px" and the empty text fail. The result can still be
// infinite or NaN, so callers that need a finite value check for it.
bool ParseDouble(std::string_view text, double& out)
{
    std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size();
}

// Finite and within float: beyond it the value would silently become infinity.
bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= FLT_MAX; }

// Writes each number as soon as it passes, so a false return can leave out partly filled. Callers
// should use the values only after true. The size is checked first, so a list of the wrong length
// changes nothing.
bool ReadFloats(const Json& json, float* out, size_t count)
{
    if (!json.is_array() || json.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!json[i].is_number() || !FitsFloat(json[i].get<double>()))
            return false;
        out[i] = json[i].get<float>();
    }
    return true;
}

std::string FormatBound(double d) { return FormatNumber(static_cast<float>(d)); }

// Every number a field holds, for its range: the number itself, a vector's
// coordinates, a list's elements.
void CollectNumbers(const FieldType& type, const void* field, std::vector<double>& out)
{
    switch (type.kind) {
    case FieldKind::Int: out.push_back(*static_cast<const std::int32_t*>(field)); break;
    case FieldKind::Float: out.push_back(*static_cast<const float*>(field)); break;
    case FieldKind::Vec2:
        out.push_back(static_cast<const Vec2*>(field)->x);
        out.push_back(static_cast<const Vec2*>(field)->y);
        break;
    // Lists recurse through their element type, so a list of vectors [[1, 2], [3, 4]] yields 1, 2,
    // 3, 4. The const_cast is there because the accessor takes a mutable pointer; the elements are
    // only read.
    case FieldKind::List:
        for (size_t i = 0, n = type.count(field); i < n; ++i)
            CollectNumbers(*type.element, type.at(const_cast<void*>(field), i), out);
        break;
    // Other kinds add no numbers, so a range placed on them finds nothing to object to.
    default: break;
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(std::string_view text, Color& out)
{
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    float channels[4] = {1, 1, 1, 1};
    // Runs three times for seven characters and four times for nine, one pair of digits a turn.
    // "#FF8000" gives 1, 128/255 (about 0.502) and 0, and alpha keeps its preset 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Sets only the kind. The caller fills in the clone, load and text functions before the type is
// handed out.
FieldType MakeScalar(FieldKind kind)
{
    FieldType t;
    t.kind = kind;
    return t;
}

} // namespace

// Words the limits for a fault message. A range of 0 to 1 reads "from 0 to 1", or "above 0 and at
// most 1" when the minimum itself is excluded; with no maximum it reads "at least 0" or "above 0".
// The last return serves a range with only a maximum.
std::string FieldRange::Describe() const
{
    bool hasMin = min > -std::numeric_limits<double>::infinity();
    bool hasMax = max < std::numeric_limits<double>::infinity();
    std::string low = (aboveMin ? "above " : "at least ") + FormatBound(min);
    if (hasMin && hasMax)
        return aboveMin ? low + " and at most " + FormatBound(max) : "from " + FormatBound(min) + " to " + FormatBound(max);
    if (hasMin)
        return low;
    return "at most " + FormatBound(max);
}

// Loads the value first and checks the range on what was stored, so the check works the same for
// numbers, vectors and lists. An out-of-range value is therefore already in the field when its
// fault is reported, and callers have to go by the error list.
void FieldInfo::Load(Tracked* object, const Json& json, LoadContext& context, const std::string& path) const
{
    void* field = Get(object);
    // If loading itself reported a fault, the field may still hold its earlier value. Checking
    // that against the range would add a second, misleading fault.
    size_t errorsBefore = context.ErrorCount();
    type->load(field, json, context, path);
    if (!range.IsSet() || context.ErrorCount() != errorsBefore)
        return;
    std::vector<double> numbers;
    CollectNumbers(*type, field, numbers);
    // Stops at the first number out of range, so a long list gives one range fault, quoting the
    // whole JSON value.
    for (double d : numbers)
        if (!range.Contains(d))
            return context.Error(path, "out of range: " + name + " is " + range.Describe() + ", found " +
                                           QuoteJson(json));
}

std::string FieldType::Describe() const
{
    // Enumerations read enumInfo, component and asset references call refType, and lists follow
    // element, so a type of one of these kinds must have that member set before it is described.
    switch (kind) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "a whole number";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a text";
    case FieldKind::Enum: return "a member of " + enumInfo->Name();
    case FieldKind::Vec2: return "a vector [x, y]";
    case FieldKind::Color: return "a colour";
    case FieldKind::ObjectRef: return "an object path";
    case FieldKind::ComponentRef: return "a reference 'Path:" + refType().Name() + "'";
    case FieldKind::AssetRef: return "an asset reference '@id' to a " + refType().Name();
    case FieldKind::List: return "a list of " + element->Describe();
    case FieldKind::Responses: return "a response list";
    }
    return "a value";
}

// ---- Scalar kinds -----------------------------------------------------------

const FieldType& BoolFieldType()
{
    // Built on first use and kept for the rest of the run. Field records and deferred reference
    // fixes hold pointers to field types, so each type needs one lasting address.
    static const FieldType type = [] {
        FieldType t = MakeScalar(FieldKind::Bool);
        t.clone = detail::CloneValue<bool>;
        t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
            if (!j.is_boolean())
                return WrongType(c, p, "a boolean", j);
            *static_cast<bool*>(f) = j.get<bool>();
        };
        t.toText = [](const void* f) -> std::string { return *static_cast<const bool*>(f) ? "true" : "false"; };
        t.fromText = [](void* f, std::string_view text, std::string& error) {
            if (text != "true" && text != "false") {
                error = "expected true or false";
                return false;
            }
            *static_cast<bool*>(f) = text == "true";
            return true;
        };
        return t;
    }();
    return type;
}

const FieldType& IntFieldType()
{
    static const FieldType type = [] {
        FieldType t = MakeScalar(FieldKind::Int);
        t.clone = detail::CloneValue<std::int32_t>;
        t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
            if (!j.is_number())
                return WrongType(c, p, "a whole number", j);
            // Read as a double so that 5.0 is accepted as 5 while 5.5 is refused. The bounds are
            // tested before the cast, because converting a double outside the int range is
            // undefined.
            double d = j.get<double>();
            if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
                return c.Error(p, "expected a whole number, found " + QuoteJson(j));
            *static_cast<std::int32_t*>(f) = static_cast<std::int32_t>(d);
        };
        t.toText = [](const void* f) { return std::to_string(*static_cast<const std::int32_t*>(f)); };
        t.fromText = [](void* f, std::string_view text, std::string& error) {
            double d = 0;
            // The same rules as for JSON, which also turn away the special values strtod accepts:
            // NaN differs from its own floor, and infinity is outside the bounds. "1e3" is a whole
            // number here and gives 1000.
            if (!ParseDouble(text, d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
                error = "expected a whole number";
                return false;
            }
            *static_cast<std::int32_t*>(f) = static_cast<std::int32_t>(d);
            return true;
        };
        return t;
    }();
    return type;
}

const FieldType& FloatFieldType()
{
    static const FieldType type = [] {
        FieldType t = MakeScalar(FieldKind::Float);
        t.clone = detail::CloneValue<float>;
        t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
            if (!j.is_number())
                return WrongType(c, p, "a number", j);
            // Tested as a double before narrowing: 1e39 is finite as a double but too large for a
            // float, so it is refused.
            if (!FitsFloat(j.get<double>()))
                return c.Error(p, "expected a finite number within float range, found " + QuoteJson(j));
            *static_cast<float*>(f) = j.get<float>();
        };
        t.toText = [](const void* f) { return FormatNumber(*static_cast<const float*>(f)); };
        t.fromText = [](void* f, std::string_view text, std::string& error) {
            double d = 0;
            if (!ParseDouble(text, d) || !FitsFloat(d)) {
                error = "expected a finite number";
                return false;
            }
            *static_cast<float*>(f) = static_cast<float>(d);
            return true;
        };
        return t;
    }();
    return type;
}

const FieldType& StringFieldType()
{
    static const FieldType type = [] {
        FieldType t = MakeScalar(FieldKind::String);
        t.clone = detail::CloneValue<std::string>;
        t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
            if (!j.is_string())
                return WrongType(c, p, "a text", j);
            *static_cast<std::string*>(f) = j.get<std::string>();
        };
        t.toText = [](const void* f) { return *static_cast<const std::string*>(f); };
        // Any text is acceptable, so the error parameter goes unused.
        t.fromText = [](void* f, std::string_view text, std::string&) {
            *static_cast<std::string*>(f) = std::string(text);
            return true;
        };
        return t;
    }();
    return type;
}

const FieldType& Vec2FieldType()
{
    static const FieldType type = [] {
        FieldType t = MakeScalar(FieldKind::Vec2);
        t.clone = detail::CloneValue<Vec2>;
        t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
            float v[2];
            // Read into a local array first, so a bad second coordinate leaves the field as it was
            // and not half changed.
            if (!ReadFloats(j, v, 2))
                return c.Error(p, "expected a vector [x, y] of finite numbers, found " + QuoteJson(j));
            *static_cast<Vec2*>(f) = {v[0], v[1]};
        };
        t.toText = [](const void* f) {
            const Vec2& v = *static_cast<const Vec2*>(f);
            return "[" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + "]";
        };
        t.fromText = detail::NoFromText;
        return t;
    }();
    return type;
}

const FieldType& ColorFieldType()
{
    static const FieldType type = [] {
        FieldType t = MakeScalar(FieldKind::Color);
        t.clone = detail::CloneValue<Color>;
        t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
            Color color;
            // Alpha starts at 1 for the three-number form. The four-number attempt rejects a list
            // of three by its size before writing, so the preset survives and [1, 0, 0] becomes
            // opaque red.
            float v[4] = {1, 1, 1, 1};
            if (j.is_string() && ParseHexColor(j.get<std::string>(), color))
                *static_cast<Color*>(f) = color;
            else if (ReadFloats(j, v, 4) || ReadFloats(j, v, 3))
                *static_cast<Color*>(f) = {v[0], v[1], v[2], v[3]};
            else
                c.Error(p, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)], found " + QuoteJson(j));
        };
        t.toText = [](const void* f) {
            const Color& v = *static_cast<const Color*>(f);
            return "[" + FormatNumber(v.r) + ", " + FormatNumber(v.g) + ", " + FormatNumber(v.b) + ", " +
                   FormatNumber(v.a) + "]";
        };
        t.fromText = detail::NoFromText;
        return t;
    }();
    return type;
}

namespace detail {

// Stands in as fromText for kinds that scripts cannot assign, such as vectors and colours. It
// leaves the field alone and explains the refusal in error.
bool NoFromText(void*, std::string_view, std::string& error)
{
    error = "this field cannot be set from a script";
    return false;
}

// ---- Enumerations -------------------------------------------------------------

void LoadEnumField(void* field, const Json& json, LoadContext& context, const std::string& path, const EnumInfo& info)
{
    // The name is looked up into a local, so an unknown one leaves the field unchanged. The result
    // is then stored through an int pointer, which means the enumeration must have int as its
    // underlying type.
    int value = 0;
    if (!json.is_string())
        return WrongType(context, path, ("a member name of " + info.Name()).c_str(), json);
    if (!info.ValueOf(json.get<std::string>(), value))
        return context.Error(path, QuoteText(json.get<std::string>()) + " is not a member of " + info.Name());
    *static_cast<int*>(field) = value;
}

std::string EnumToText(int value, const EnumInfo& info)
{
    std::string_view name = info.NameOf(value);
    // A value with no member name is shown as its number, so 7 would read "7".
    return name.empty() ? std::to_string(value) : std::string(name);
}

bool EnumFromText(int& value, std::string_view text, const EnumInfo& info, std::string& error)
{
    if (info.ValueOf(text, value))
        return true;
    error = QuoteText(text) + " is not a member of " + info.Name();
    return false;
}

// ---- References -------------------------------------------------------------

void LoadRefField(RefBase* field, const FieldType& type, const Json& json, LoadContext& context, const std::string& path)
{
    *field = RefBase();
    // An explicit null is a valid way to say no target; the field was already emptied above.
    if (json.is_null())
        return;
    if (!json.is_string())
        return WrongType(context, path, type.Describe().c_str(), json);
    std::string text = json.get<std::string>();
    // The target may not exist yet, so the lookup waits for ResolveDeferred, and the field reads
    // as empty until then. Text and path are copied because the originals may be gone by that
    // time. The field, its type and the context are held by address, so they must stay in place
    // until the fix has run.
    context.Defer([field, &type, text, path, &context] {
        if (Tracked* target = context.Resolve(type.kind, &type.refType(), text, path))
            *field = RefBase(target);
    });
}

// Used when a template is copied. A target inside the template is replaced by its counterpart in
// the copy, and one outside, such as an asset, is kept. An empty reference, or one whose target is
// gone, becomes an empty one.
void CloneRef(RefBase* field, const RefBase& from, const CloneMap& map)
{
    Tracked* target = from.GetTracked();
    *field = target ? RefBase(map.Map(target)) : RefBase();
}

std::string RefToText(const RefBase& ref)
{
    Tracked* target = ref.GetTracked();
    if (!target)
        return "null";
    const TypeInfo& type = target->GetType();
    // The type decides which cast below is valid. An asset with id lamp gives "@lamp", the same
    // form that Resolve reads.
    if (type.IsAsset())
        return "@" + static_cast<Asset*>(target)->id;
    if (type.IsComponent())
        return static_cast<Component*>(target)->Owner().Path() + ":" + type.Name();
    // Whatever is neither an asset nor a component is taken to be a scene object, without a check.
    // Another kind of Tracked would need its own branch above this line.
    return static_cast<SceneObject*>(target)->Path();
}

// ---- Lists --------------------------------------------------------------------

void LoadListField(void* field, const Json& json, LoadContext& context, const std::string& path,
                   const FieldType& listType, void (*resize)(void*, std::size_t))
{
    if (!json.is_array())
        return WrongType(context, path, listType.Describe().c_str(), json);
    // Sized once, before the elements load. Reference elements defer a fix that holds their
    // address, so growing the list during the loop could leave those addresses pointing at freed
    // memory.
    resize(field, json.size());
    // Each element reports under its own path, so a fault in the third element of $.items appears
    // at $.items[2]. A bad element does not stop the ones after it from loading.
    for (size_t i = 0; i < json.size(); ++i)
        listType.element->load(listType.at(field, i), json[i], context, path + "[" + std::to_string(i) + "]");
}

std::string ListToText(const void* field, const FieldType& listType)
{
    // Elements supply their own text, so lists nest: three whole numbers read "[1, 2, 3]" and an
    // empty list "[]".
    std::string out = "[";
    size_t n = listType.count(field);
    for (size_t i = 0; i < n; ++i) {
        if (i)
            out += ", ";
        out += listType.element->toText(listType.at(const_cast<void*>(field), i));
    }
    return out + "]";
}

// ---- Arguments ----------------------------------------------------------------

bool ArgumentToBool(const Argument& argument)
{
    // Only the exact text "true" counts; "True" and "1" are false. For other kinds the boolean
    // member is returned as it stands, without converting a number.
    if (argument.kind == Argument::Kind::Text)
        return argument.text == "true";
    return argument.boolean;
}

double ArgumentToNumber(const Argument& argument)
{
    if (argument.kind == Argument::Kind::Text) {
        double d = 0;
        // Text that is not wholly a number counts as 0: "12" gives 12 and "12px" gives 0. No error
        // reaches the caller.
        return ParseDouble(argument.text, d) ? d : 0.0;
    }
    return argument.number;
}

std::string ArgumentToText(const Argument& argument)
{
    switch (argument.kind) {
    case Argument::Kind::Text: return argument.text;
    case Argument::Kind::Bool: return argument.boolean ? "true" : "false";
    // Narrowed to float for the common number format, so at most seven significant digits remain:
    // 123456789 becomes "1.234568E+08".
    case Argument::Kind::Number: return FormatNumber(static_cast<float>(argument.number));
    default: return {};
    }
}

int ArgumentToEnum(const Argument& argument, const EnumInfo& info)
{
    int value = 0;
    // Text that names a member wins. Anything else falls through to the number member, including
    // text that names none, which is not parsed as a number.
    if (argument.kind == Argument::Kind::Text && info.ValueOf(argument.text, value))
        return value;
    return NumberAs<int>(argument.number);
}

} // namespace detail

// ---- Registration ---------------------------------------------------------

namespace detail {

// Appends one field record. The list may reallocate as it grows, so a pointer or reference to an
// earlier record should not be kept while fields are still being added.
void AddField(std::vector<FieldInfo>& to, const char* name, const FieldType* type, void* (*owner)(Tracked*),
              std::ptrdiff_t offset, bool runTime)
{
    FieldInfo& field = to.emplace_back();
    field.name = name;
    field.type = type;
    field.owner = owner;
    field.offset = offset;
    field.runTime = runTime;
}

void AddOperation(std::vector<OperationInfo>& to, const char* name, const FieldType* argType, OperationCall call,
                  const void* method, std::size_t size)
{
    OperationInfo& op = to.emplace_back();
    op.name = name;
    op.argType = argType;
    op.call = call;
    // The bytes are copied into the record, so the caller's variable need not outlive this call.
    // The copy does not check the size, so it must not exceed the room in op.method.
    std::memcpy(op.method, method, size);
}

} // namespace detail

} // namespace pandal

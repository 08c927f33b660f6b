/*
 * Turns a running game into JSON and puts such JSON back. Capture writes clock, random stream,
 * assets, object tree, components, continuations and systems, where it can as differences from a
 * baseline that the Record and Prepare functions wrote down from the content as built. Restore
 * checks what it can, loads the scene anew, reshapes its tree, starts components and then
 * overwrites their fields; a refusal half way loads the previous scene again and puts the assets
 * back. Component entries carry no object's name, so both directions must walk the tree in the
 * same order.
 */
#include "platform/save/SaveGame.h"

// Sections: references; field values; the object tree; capture; restore.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Asset.h"
#include "platform/AssetDatabase.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeInfo.h"

namespace pandal {

namespace {

// Sizes a save may not pass, like content's: a list, a text, children of one
// object, objects deep. (An object's components must match the scene's own.)
constexpr std::size_t kMaxList = 4096;
// Counted in bytes. ReadValue's refusal says 64 KB in words, so the two change together.
constexpr std::size_t kMaxText = 65536;
constexpr std::size_t kMaxChildren = 4096;
// Match goes one call deeper for each level of objects, so this also bounds its use of the stack.
constexpr int kMaxDepth = 64;

// Gives -1 for an object that is not in the list, which PlacesOf takes as having no place in the
// tree.
int IndexIn(const std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject* object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return static_cast<int>(i);
    return -1;
}

// The child places from the top of the scene; false for an object outside it.
bool PlacesOf(const SceneObject* object, const SceneObject& root, std::string& out)
{
    // Walking up meets the innermost place first, so the places are collected and then written
    // backwards: the third child of the second object below root gives 2, then 1, and becomes
    // #1/2.
    std::vector<int> places;
    for (; object && object != &root; object = object->Parent()) {
        // An object without a parent that is not root is the top of some other tree, so the target
        // has no place in this one.
        if (!object->Parent())
            return false;
        int at = IndexIn(object->Parent()->Children(), object);
        if (at < 0)
            return false;
        places.push_back(at);
    }
    if (!object)
        return false;
    out = "#";
    for (auto it = places.rbegin(); it != places.rend(); ++it)
        out += (it == places.rbegin() ? "" : "/") + std::to_string(*it);
    return true;
}

} // namespace

// ---- References ---------------------------------------------------------------------

Json SaveRefs::Write(const Tracked* target) const
{
    if (!target)
        return nullptr;
    // Assets are named by id rather than by place, so this comes before the scene is asked for and
    // works without one.
    if (target->IsA(Asset::StaticType()))
        return "@" + static_cast<const Asset*>(target)->id;
    Scene* scene = engine.CurrentScene();
    if (!scene && !root)
        return nullptr;
    // A SaveRefs made with a root counts from that root, so a tree other than the running scene,
    // such as one just built or a prefab's copy, can be written too.
    const SceneObject& top = root ? *root : scene->Root();
    std::string text;
    if (target->IsA(SceneObject::StaticType())) {
        if (PlacesOf(static_cast<const SceneObject*>(target), top, text))
            return text;
        return nullptr;
    }
    if (target->IsA(Component::StaticType())) {
        // A component is written as its owner's places, a colon and its place among the owner's
        // components: the first component of the second object below the top is #1:0.
        const auto* component = static_cast<const Component*>(target);
        const SceneObject& owner = component->Owner();
        int at = -1;
        for (std::size_t i = 0; i < owner.Components().size(); ++i)
            if (owner.Components()[i].get() == component)
                at = static_cast<int>(i);
        if (at >= 0 && PlacesOf(&owner, top, text))
            return text + ":" + std::to_string(at);
    }
    return nullptr;
}

namespace {

// The number written in text[from, to): digits only, a few of them.
long Digits(const std::string& text, std::size_t from, std::size_t to)
{
    // The callers pass a span they have already matched as digits, at most six of them, so the
    // value cannot overflow.
    long value = 0;
    for (std::size_t i = from; i < to; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

// Looks places up in the current scene, even when this SaveRefs was made with a root, so the
// scene's tree must have its saved shape before a reference is read. Null reads as an empty
// reference and returns true; false is kept for values that name nothing usable.
bool SaveRefs::Read(const Json& json, Tracked*& out) const
{
    out = nullptr;
    if (json.is_null())
        return true;
    if (!json.is_string())
        return false;
    const std::string& text = json.get_ref<const std::string&>();
    if (text.size() > 1 && text[0] == '@')
        return (out = engine.Assets().Find(std::string_view(text).substr(1))) != nullptr;
    Scene* scene = engine.CurrentScene();
    if (!scene || text.empty() || text[0] != '#')
        return false;
    const SceneObject* object = &scene->Root();
    std::size_t i = 1;
    long component = -1;
    while (i < text.size()) {
        // At most six digits are taken. A seventh is left standing in next, which is then neither
        // a slash, a colon nor the end, so an overlong number is refused instead of wrapping
        // round.
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - i < 6)
            ++end;
        if (end == i)
            return false;
        long place = Digits(text, i, end);
        char next = end < text.size() ? text[end] : '\0';
        if (component >= 0 || (next != '/' && next != ':' && next != '\0'))
            return false;
        if (place < 0 || static_cast<std::size_t>(place) >= object->Children().size())
            return false;
        object = object->Children()[static_cast<std::size_t>(place)].get();
        i = end + (next ? 1 : 0);
        // A component's place must be the last thing in the text: #1/2:0 goes to child 1, then to
        // its child 2, and gives that object's component 0. Anything left after the digits is
        // refused.
        if (next == ':') {
            std::size_t cend = i;
            while (cend < text.size() && text[cend] >= '0' && text[cend] <= '9' && cend - i < 4)
                ++cend;
            if (cend == i || cend != text.size())
                return false;
            component = Digits(text, i, cend);
            if (static_cast<std::size_t>(component) >= object->Components().size())
                return false;
            out = object->Components()[static_cast<std::size_t>(component)].get();
            return true;
        }
        if (next == '\0')
            break;
    }
    out = const_cast<SceneObject*>(object);
    return object != &scene->Root();
}

Json SaveRefs::Write(Vec2 point) { return Json::array({Shortest(point.x), Shortest(point.y)}); }

Json SaveRefs::Write(const Color& color)
{
    return Json::array({Shortest(color.r), Shortest(color.g), Shortest(color.b), Shortest(color.a)});
}

namespace {

// A list of count finite numbers of a sane size.
bool FiniteList(const Json& json, std::size_t count, float* out)
{
    // The limit of 1e30 lies below the largest float, about 3.4e38, so the narrowing cannot give
    // infinity. Elements are written to out as they pass, so the callers hand in an array of their
    // own and assign the real value only after success.
    if (!json.is_array() || json.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& n = json[i];
        if (!n.is_number() || !std::isfinite(n.get<double>()) || std::fabs(n.get<double>()) > 1e30)
            return false;
        out[i] = n.get<float>();
    }
    return true;
}

} // namespace

bool SaveRefs::Read(const Json& json, Color& out)
{
    float v[4] = {};
    if (!FiniteList(json, 4, v))
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Looks for a short decimal that reads back as the same float: 0.1f widened to double is
// 0.10000000149011612, but six digits give 0.1, and strtof of that is the same float again. Nine
// digits are enough to tell any two floats apart, so the loop need go no further.
double SaveRefs::Shortest(double value)
{
    const float f = static_cast<float>(value);
    // A value that is not finite, or that no float equals, is returned as it is, since shortening
    // it as a float would change it.
    if (!std::isfinite(f) || static_cast<double>(f) != value)
        return value;
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(text, nullptr) == f)
            return std::strtod(text, nullptr);
    }
    return value;
}

bool SaveRefs::Read(const Json& json, Vec2& out)
{
    float v[2] = {};
    if (!FiniteList(json, 2, v))
        return false;
    out = {v[0], v[1]};
    return true;
}

bool SaveRefs::Read(const Json& json, bool& out)
{
    if (!json.is_boolean())
        return false;
    out = json.get<bool>();
    return true;
}

bool SaveRefs::Read(const Json& json, int& out)
{
    if (!json.is_number_integer() || json.get<std::int64_t>() < -1000000 || json.get<std::int64_t>() > 1000000)
        return false;
    out = static_cast<int>(json.get<std::int64_t>());
    return true;
}

Json SaveRefs::WriteBits(std::uint64_t bits)
{
    // Padded with zeros to sixteen digits, because ReadBits takes no other length: 255 becomes
    // 00000000000000ff.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

bool SaveRefs::ReadBits(const Json& json, std::uint64_t& out)
{
    if (!json.is_string() || json.get_ref<const std::string&>().size() != 16)
        return false;
    out = 0;
    for (char c : json.get_ref<const std::string&>()) {
        // Lower case only, as WriteBits prints it. Each digit moves the earlier ones up by four
        // bits, so a text ending in 1f after zeros gives 1, then 1 * 16 + 15 = 31.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        out = out << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

namespace {

// ---- Field values -------------------------------------------------------------------

bool Saved(const FieldType& type)
{
    if (type.kind == FieldKind::Responses)
        return false; // wiring, never changed by play
    // A list is saved only if what it holds is, and the test repeats for lists within lists.
    return type.kind != FieldKind::List || (type.element && Saved(*type.element));
}

// Floats widen to double without loss, so WriteFields can compare two written values directly;
// shortening is left to Shorten, afterwards. References become text through refs, so the result
// also depends on the top that refs counts from.
Json WriteValue(const FieldType& type, const void* field, const SaveRefs& refs)
{
    switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(field);
    case FieldKind::Int: return *static_cast<const std::int32_t*>(field);
    case FieldKind::Float: return static_cast<double>(*static_cast<const float*>(field));
    case FieldKind::String: return *static_cast<const std::string*>(field);
    case FieldKind::Enum: return type.toText(field);
    case FieldKind::Vec2: {
        const auto& v = *static_cast<const Vec2*>(field);
        return Json::array({v.x, v.y});
    }
    case FieldKind::Color: {
        const auto& c = *static_cast<const Color*>(field);
        return Json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef: return refs.Write(type.deref(field));
    case FieldKind::List: {
        Json out = Json::array();
        const std::size_t count = type.count(field);
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(WriteValue(*type.element, type.at(const_cast<void*>(field), i), refs));
        return out;
    }
    case FieldKind::Responses: break;
    }
    return nullptr;
}

bool Number(const Json& json, const FieldRange& range, double& out, std::string& why)
{
    if (!json.is_number())
        return why = "is not a number", false;
    out = json.get<double>();
    // Tested on the double, before any narrowing: a number past the largest float would not fit
    // the field it is meant for.
    if (!std::isfinite(out) || std::fabs(out) > std::numeric_limits<float>::max())
        return why = "is not a finite number", false;
    if (range.IsSet() && !range.Contains(out))
        return why = "is out of range (" + range.Describe() + ")", false;
    return true;
}

// Checks a value and writes it straight into the field; on false, why holds the words that follow
// the field's name in the message. why must come in empty, because the Int case tells by it
// whether Number has already given a reason. A list can be left half written, so putting things
// back after a refusal is the caller's work.
bool ReadValue(const FieldType& type, const FieldRange& range, void* field, const Json& json, const SaveRefs& refs,
               std::string& why)
{
    double d = 0.0;
    switch (type.kind) {
    case FieldKind::Bool:
        if (!json.is_boolean())
            return why = "is not true or false", false;
        *static_cast<bool*>(field) = json.get<bool>();
        return true;
    case FieldKind::Int:
        // The 32-bit limits are compared as doubles, which hold every such whole number exactly.
        // If Number failed, its reason is kept; otherwise the value was no whole number or did not
        // fit.
        if (!json.is_number_integer() || !Number(json, range, d, why) ||
            d < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
            d > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return why.empty() ? (why = "is not a whole number", false) : false;
        *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(json.get<std::int64_t>());
        return true;
    case FieldKind::Float:
        if (!Number(json, range, d, why))
            return false;
        *static_cast<float*>(field) = static_cast<float>(d);
        return true;
    case FieldKind::String:
        if (!json.is_string() || json.get_ref<const std::string&>().size() > kMaxText)
            return why = "is not a text of at most 64 KB", false;
        *static_cast<std::string*>(field) = json.get_ref<const std::string&>();
        return true;
    case FieldKind::Enum:
        if (!json.is_string())
            return why = "is not a name", false;
        return type.fromText(field, json.get_ref<const std::string&>(), why);
    case FieldKind::Vec2:
    case FieldKind::Color: {
        const std::size_t n = type.kind == FieldKind::Vec2 ? 2 : 4;
        if (!json.is_array() || json.size() != n)
            return why = "is not a list of " + std::to_string(n) + " numbers", false;
        float values[4] = {};
        for (std::size_t i = 0; i < n; ++i) {
            // A range set on a point's field holds for x and y alike, while a colour's channels
            // are only checked for being finite numbers.
            if (!Number(json[i], type.kind == FieldKind::Vec2 ? range : FieldRange{}, d, why))
                return false;
            values[i] = static_cast<float>(d);
        }
        if (n == 2)
            *static_cast<Vec2*>(field) = {values[0], values[1]};
        else
            *static_cast<Color*>(field) = {values[0], values[1], values[2], values[3]};
        return true;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef: {
        Tracked* target = nullptr;
        if (!refs.Read(json, target))
            return why = "names nothing in the game: " + json.dump(), false;
        // An empty reference passes without a type test. A target of another type is refused,
        // because the field's users will treat it as the type it declares.
        if (target && type.refType && !target->IsA(type.refType()))
            return why = "names a " + target->GetType().Name() + ", not a " + type.refType().Name(), false;
        *static_cast<RefBase*>(field) = RefBase(target);
        return true;
    }
    case FieldKind::List: {
        if (!json.is_array() || json.size() > kMaxList)
            return why = "is not a list of at most " + std::to_string(kMaxList), false;
        // Resized first, so that type.at has a slot for each element. The field's range applies to
        // every element, and a failure names the place, as in "[3] is not a number".
        type.resize(field, json.size());
        for (std::size_t i = 0; i < json.size(); ++i)
            if (!ReadValue(*type.element, range, type.at(field, i), json[i], refs, why))
                return why = "[" + std::to_string(i) + "] " + why, false;
        return true;
    }
    case FieldKind::Responses: break;
    }
    return true;
}

// A field's written value with its floats shortened.
void Shorten(Json& value)
{
    if (value.is_number_float())
        value = SaveRefs::Shortest(value.get<double>());
    else if (value.is_array())
        for (Json& element : value)
            Shorten(element);
}

// With a baseline, only the fields whose values differ from it. A save's fields are
// shortened; a baseline's, compared with the values as they stand, are not.
Json WriteFields(Tracked* object, const SaveRefs& refs, const Json* baseline = nullptr, bool shorten = false)
{
    // Both kinds of field go into one object under their names. Fields equal to the baseline's are
    // left out, so with a baseline an empty object means that nothing has changed.
    Json out = Json::object();
    const TypeInfo& type = object->GetType();
    auto write = [&](const FieldInfo* field) {
        if (!Saved(*field->type))
            return;
        Json value = WriteValue(*field->type, field->Get(object), refs);
        if (baseline) {
            // A field the baseline lacks counts as changed and is written; RecordCopy relies on
            // this when it takes references out of a copy's baseline.
            auto was = baseline->find(field->name);
            if (was != baseline->end() && *was == value)
                return;
        }
        // Shortened only after the comparison: the baseline holds 0.10000000149011612 for 0.1f,
        // and a value already shortened to 0.1 would look changed.
        if (shorten)
            Shorten(value);
        out[field->name] = std::move(value);
    };
    for (const FieldInfo* field : type.AllFields())
        write(field);
    for (const FieldInfo* field : type.AllStateFields())
        write(field);
    return out;
}

// The list is made at the first call for a type and kept in the baseline. Callers hold on to its
// address, so it must stay where it is while other types are added. Its order, fields before state
// fields, is also the order of an Authored's slots.
const std::vector<const FieldInfo*>& SavedFields(SaveBaseline& baseline, const TypeInfo& type)
{
    auto [it, added] = baseline.savedFields.try_emplace(&type);
    if (added)
        for (const std::vector<const FieldInfo*>& fields : {type.AllFields(), type.AllStateFields()})
            for (const FieldInfo* field : fields)
                if (Saved(*field->type))
                    it->second.push_back(field);
    return it->second;
}

// slots gets one pointer for each saved field, null where fields has no value of that name. The
// pointers go into out.fields, so the JSON is moved there before the search. Moving the result
// takes the JSON's storage along and keeps them good; the slots of a copy would still point into
// the original.
SaveBaseline::Authored Authored(SaveBaseline& baseline, const TypeInfo& type, Json fields)
{
    SaveBaseline::Authored out;
    out.fields = std::move(fields);
    for (const FieldInfo* field : SavedFields(baseline, type)) {
        auto it = out.fields.find(field->name);
        out.slots.push_back(it == out.fields.end() ? nullptr : &*it);
    }
    return out;
}

// The saved fields, and where one is not saved, the baseline's: under, or for a
// component its authored slots, in the order of fields (its type's saved fields).
bool ReadFields(Tracked* object, const Json& json, const SaveRefs& refs, const std::string& where, std::string& why,
                const Json* under = nullptr, const std::vector<const FieldInfo*>* fields = nullptr,
                const SaveBaseline::Authored* authored = nullptr)
{
    // With neither under nor authored, a field absent from json is a refusal, so an entry written
    // without a baseline must hold every saved field. Values go into the object one by one, and
    // those before a failing field have been written by then.
    if (!json.is_object())
        return why = where + ": fields are not an object", false;
    std::vector<const FieldInfo*> own;
    if (!fields) {
        const TypeInfo& type = object->GetType();
        for (const std::vector<const FieldInfo*>& list : {type.AllFields(), type.AllStateFields()})
            for (const FieldInfo* field : list)
                if (Saved(*field->type))
                    own.push_back(field);
        fields = &own;
    }
    // Each saved value by the place of its field, the save's few names matched to
    // the type's many (a type may name a field of its base again: both read it).
    std::vector<const Json*> given;
    bool unknown = false;
    if (!json.empty()) {
        // An empty json skips the matching, and given stays empty, which the loop below tests
        // before it indexes.
        given.assign(fields->size(), nullptr);
        for (auto it = json.begin(); it != json.end(); ++it) {
            bool known = false;
            for (std::size_t i = 0; i < fields->size(); ++i)
                if ((*fields)[i]->name == it.key())
                    given[i] = &it.value(), known = true;
            unknown |= !known;
        }
    }
    for (std::size_t i = 0; i < fields->size(); ++i) {
        const FieldInfo* field = (*fields)[i];
        const Json* value = given.empty() ? nullptr : given[i];
        if (!value && authored) {
            // The slots run in the order of SavedFields, so i means the same field in both only if
            // the caller passed that list as fields.
            value = i < authored->slots.size() ? authored->slots[i] : nullptr;
        } else if (!value && under) {
            if (auto was = under->find(field->name); was != under->end())
                value = &*was;
        }
        if (!value)
            return why = where + "." + field->name + " is missing", false;
        std::string problem;
        if (!ReadValue(*field->type, field->range, field->Get(object), *value, refs, problem))
            return why = where + "." + field->name + " " + problem, false;
    }
    // Reported after the known fields were read, so a bad value among them is named first.
    if (unknown)
        return why = where + ": the save has fields this game does not know", false;
    return true;
}

// ---- The object tree ----------------------------------------------------------------

std::uint64_t HandleKey(const Tracked& tracked)
{
    // The index goes in the upper half and the generation in the lower: index 3 with generation 2
    // gives 0x300000002. An object that takes over an index under a new generation gets another
    // key and does not find its forerunner's baseline.
    return static_cast<std::uint64_t>(tracked.HandleIndex()) << 32 | tracked.HandleGeneration();
}

// Null both without a baseline and for an object the baseline does not hold; the callers treat the
// two alike.
const SaveBaseline::Shape* ShapeOf(const SaveBaseline* baseline, const SceneObject& object)
{
    if (!baseline)
        return nullptr;
    auto it = baseline->objects.find(HandleKey(object));
    return it == baseline->objects.end() ? nullptr : it->second;
}

// An object as made by the scene or a prefab holds nothing but how it differs,
// and its children only when one differs, is gone or was added; children as made
// and in their places are counted, not written. Without a baseline an object is
// written out ("n", "a", "t", "x" place and scale, "c" components, "p" prefab).
Json WriteObject(const SceneObject& object, const SaveBaseline* baseline)
{
    const SaveBaseline::Shape* made = ShapeOf(baseline, object);
    const SaveBaseline::Shape plain;
    const SaveBaseline::Shape& was = made ? *made : plain;
    Json out = Json::object();
    // An object without a recorded shape always gets its name, because Apply has nowhere else to
    // take it from.
    if (!made || object.name != was.name)
        out["n"] = object.name;
    if (object.IsActiveSelf() != was.active)
        out["a"] = object.IsActiveSelf();
    // Only the top of a prefab's copy, recorded with place -1, names its prefab. The recorded
    // objects inside it have places of their own and come back with the copy.
    if (!object.instanceOf.empty() && was.place < 0)
        out["p"] = object.instanceOf;
    if (object.tag != was.tag)
        out["t"] = object.tag;
    if (!(object.localPosition == was.position) || !(object.localScale == was.scale))
        out["x"] = Json::array({SaveRefs::Shortest(object.localPosition.x), SaveRefs::Shortest(object.localPosition.y),
                                SaveRefs::Shortest(object.localScale.x), SaveRefs::Shortest(object.localScale.y)});
    if (object.Components().size() != was.components)
        out["c"] = object.Components().size();
    Json children = Json::array();
    // run counts children that are as made and in step, and next is the place expected to follow.
    // Of five authored children with only the third changed, the first two raise run to 2, the
    // third writes that 2 and its own entry, and the last two end as another 2: [2, {...}, 2].
    std::size_t run = 0, builtChildren = 0;
    int next = 0;
    bool asMade = true;
    for (const auto& child : object.Children()) {
        if (child->IsDestroyed())
            continue;
        const SaveBaseline::Shape* shape = ShapeOf(baseline, *child);
        const bool authored = shape && shape->place >= 0;
        Json entry = WriteObject(*child, baseline);
        if (authored && entry.empty() && shape->place == next) {
            ++run, ++next;
            continue;
        }
        if (run)
            children.push_back(run);
        run = 0;
        asMade = false;
        // A jump in the places shows that a child has gone: of three with the middle one gone,
        // place 2 meets next at 1, so the list becomes [1, {"i": 2}], and Match destroys the place
        // that is not named.
        if (authored && shape->place != next)
            entry["i"] = shape->place;
        if (authored)
            next = shape->place + 1;
        children.push_back(std::move(entry));
    }
    if (run)
        children.push_back(run);
    if (made)
        builtChildren = made->children;
    // asMade alone would miss children gone from the end: with two of three left, both are in step
    // but next stops at 2, so k becomes [2]. An object without a shape counts as built with no
    // children, so three unchanged ones below it are still written, as [3].
    if (!asMade || static_cast<std::size_t>(next) != builtChildren)
        out["k"] = std::move(children);
    return out;
}

} // namespace

// The shape first: the scene as loaded, then each object's children matched to
// the saved ones (a count of children as made, or one entry: a prefab's copy made
// again, or the child at its place), the rest removed.
class SaveShape {
public:
    // Each saved child's entry, a count standing for that many as made; all as made without "k".
    static bool Entries(const Json& saved, std::size_t live, std::vector<const Json*>& out, const std::string& where,
                        std::string& why)
    {
        // Static, because out keeps pointers to it after the return. The other pointers go into
        // saved, which must outlive them.
        static const Json asMade = Json::object();
        out.clear();
        auto kids = saved.find("k");
        // A missing k means all live children as made, whereas an empty k means that none of them
        // is left.
        if (kids == saved.end()) {
            out.assign(live, &asMade);
            return true;
        }
        if (!kids->is_array() || kids->size() > kMaxChildren)
            return why = where + ".k is not a list of objects", false;
        for (const Json& item : *kids) {
            // A count of 3 becomes three pointers to asMade. The room left is found by subtracting
            // from kMaxChildren, which out never exceeds, so a huge count cannot wrap round and
            // pass.
            if (item.is_number_unsigned() && item.get<std::size_t>() <= kMaxChildren - out.size())
                out.insert(out.end(), item.get<std::size_t>(), &asMade);
            else if (item.is_object() && out.size() < kMaxChildren)
                out.push_back(&item);
            else
                return why = where + ".k holds something other than objects and counts", false;
        }
        return true;
    }

    static bool Match(Scene& scene, SceneObject& object, const Json& saved, int depth, const std::string& where,
                      std::string& why)
    {
        // Match only settles which objects there are and in what order, from the top down; names
        // and values are left to Apply. A refusal can leave the tree half reshaped, which
        // RestoreChecked answers by loading the previous scene again.
        if (depth > kMaxDepth)
            return why = where + ": objects nest too deeply", false;
        // Taken before any prefab is made: Instantiate adds its copies to the same children, and
        // the places in the save must go on meaning the authored ones.
        std::vector<SceneObject*> authored;
        for (const auto& child : object.Children())
            authored.push_back(child.get());
        std::vector<const Json*> list;
        if (!Entries(saved, authored.size(), list, where, why))
            return false;
        std::vector<bool> used(authored.size(), false);
        std::size_t next = 0;
        std::vector<SceneObject*> order;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& s = *list[i];
            const std::string at = where + ".k[" + std::to_string(i) + "]";
            SceneObject* match = nullptr;
            // An entry with p is made anew and uses up no authored place. One without it takes the
            // place named by i, or else the one after the last taken.
            if (auto p = s.find("p"); p != s.end()) {
                const Prefab* prefab = p->is_string() ? scene.GetEngine()->Assets().Find<Prefab>(p->get<std::string>())
                                                      : nullptr;
                if (!prefab)
                    return why = at + " is made from a prefab this game does not have", false;
                match = scene.Instantiate(*prefab, &object);
                if (!match)
                    return why = at + ": its prefab cannot be made", false;
            } else {
                auto place = s.find("i");
                if (place != s.end() && !place->is_number_unsigned())
                    return why = at + ".i is not a place", false;
                // With [1, {"i": 2}] the first entry takes place 0 and sets next to 1, the second
                // takes 2, and place 1 stays unused and is destroyed below.
                const std::size_t wanted = place != s.end() ? place->get<std::size_t>() : next;
                // used keeps an object from being claimed twice: order would then hold it twice,
                // while its one owner in live can be moved out only once.
                if (wanted >= authored.size() || used[wanted])
                    return why = at + " names a place the scene has no object in, or one taken", false;
                used[wanted] = true;
                match = authored[wanted];
                next = wanted + 1;
            }
            order.push_back(match);
        }
        for (std::size_t i = 0; i < authored.size(); ++i)
            if (!used[i])
                scene.DestroyNow(*authored[i]);
        // Live children now run authored first, then copies; the saved order may mix them.
        std::vector<std::unique_ptr<SceneObject>>& live = object.children;
        // Moving a child out leaves a null pointer in live, so the second pass picks up just the
        // children that no entry claimed. They go last, and so do not push the wanted ones out of
        // their saved places.
        std::vector<std::unique_ptr<SceneObject>> sorted;
        for (SceneObject* wanted : order)
            for (auto& child : live)
                if (child.get() == wanted)
                    sorted.push_back(std::move(child));
        for (auto& child : live)
            if (child)
                sorted.push_back(std::move(child)); // destroyed ones waiting to be freed
        live = std::move(sorted);
        scene.MarkStructureChanged();
        // Goes down into prefab copies as well, since their children too may have been changed,
        // removed or added to. Entry and object are paired by index, as order got one object for
        // each item of list.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!Match(scene, *order[i], *list[i], depth + 1, where + ".k[" + std::to_string(i) + "]", why))
                return false;
        return true;
    }

    // Names, flags and transforms: as made where the save says nothing.
    static bool Apply(SceneObject& object, const Json& saved, const SaveBaseline* baseline, const std::string& where,
                      std::string& why)
    {
        // A restore runs this several times over the same tree, so it only sets values and makes
        // or removes nothing.
        const SaveBaseline::Shape* made = ShapeOf(baseline, object);
        auto name = saved.find("n");
        if (name != saved.end() && !name->is_string())
            return why = where + ".n is not a name", false;
        if (name == saved.end() && !made)
            return why = where + " has no name", false;
        const std::string& wantedName = name != saved.end() ? name->get_ref<const std::string&>() : made->name;
        if (object.name != wantedName)
            object.name = wantedName;
        auto tag = saved.find("t");
        if (tag != saved.end() && !tag->is_string())
            return why = where + ".t is not a tag", false;
        static const std::string untagged;
        const std::string& wantedTag = tag != saved.end() ? tag->get_ref<const std::string&>() : made ? made->tag : untagged;
        if (object.tag != wantedTag)
            object.tag = wantedTag;
        auto x = saved.find("x");
        // Three layers: place 0, 0 and scale 1, 1, then the recorded shape over them, then the
        // save's numbers over that.
        float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        if (made)
            v[0] = made->position.x, v[1] = made->position.y, v[2] = made->scale.x, v[3] = made->scale.y;
        if (x != saved.end() && (!x->is_array() || x->size() != 4))
            return why = where + ".x is not a place and a scale", false;
        for (int i = 0; x != saved.end() && i < 4; ++i) {
            const Json& n = (*x)[static_cast<std::size_t>(i)];
            if (!n.is_number() || !std::isfinite(n.get<double>()) ||
                std::fabs(n.get<double>()) > std::numeric_limits<float>::max())
                return why = where + ".x holds something other than finite numbers", false;
            v[i] = n.get<float>();
        }
        object.localPosition = {v[0], v[1]};
        object.localScale = {v[2], v[3]};
        auto count = saved.find("c");
        // Without c the count must be the recorded one, or 1 for an object without a shape.
        // Component entries are later paired by position, so a differing count is refused here,
        // where the object can still be named.
        const std::size_t components = made ? made->components : 1;
        const bool counted = count == saved.end() ? object.Components().size() == components
                                                  : count->is_number_unsigned() &&
                                                        count->get<std::size_t>() == object.Components().size();
        if (!counted)
            return why = where + " (" + object.Path() + ") has other components than the save's", false;
        auto active = saved.find("a");
        if (active != saved.end() && !active->is_boolean())
            return why = where + ".a is not true or false", false;
        object.SetActive(active != saved.end() ? active->get<bool>() : made ? made->active : true);
        // Destroyed children stay in the list until they are freed. They are neither counted nor
        // given an entry, and at moves on only past live ones, which keeps child and entry in
        // step.
        std::size_t live = 0;
        for (const auto& child : object.Children())
            live += child->IsDestroyed() ? 0 : 1;
        std::vector<const Json*> kids;
        if (!Entries(saved, live, kids, where, why))
            return false;
        // Without k the two sizes agree by themselves; with it, a child added or removed since
        // Match is caught here.
        if (kids.size() != live)
            return why = where + ": the scene's objects do not match the save", false;
        std::size_t at = 0;
        for (const auto& child : object.Children())
            if (!child->IsDestroyed()) {
                if (!Apply(*child, *kids[at], baseline, where + ".k[" + std::to_string(at) + "]", why))
                    return false;
                ++at;
            }
        return true;
    }

    static std::vector<std::unique_ptr<SceneObject>>& Children(SceneObject& object) { return object.children; }
};

namespace {

// Parents come before their children, siblings in order, and the top itself is left out. Capture
// writes the components in this order and RestoreScene pairs them with the live ones by position,
// so another order here would make saves already written pair up wrongly.
void AllObjects(SceneObject& object, std::vector<SceneObject*>& out)
{
    for (const auto& child : object.Children())
        if (!child->IsDestroyed()) {
            out.push_back(child.get());
            AllObjects(*child, out);
        }
}

// ---- Capture --------------------------------------------------------------------------

} // namespace

Json SaveGame::Capture(Engine& engine) { return Capture(engine, Json()); }

Json SaveGame::Capture(Engine& engine, const Json& extra)
{
    SaveRefs refs(engine);
    Json state = Json::object();
    Scene* scene = engine.CurrentScene();
    state["scene"] = scene ? scene->Name() : std::string();
    Time::Snapshot clock = Time::Capture();
    state["time"] = {{"now", clock.now},
                     {"frames", clock.frames},
                     {"scale", clock.scale},
                     {"fixed", clock.fixedDelta},
                     {"delta", clock.delta},
                     {"unscaled", clock.unscaledDelta},
                     {"accumulator", engine.fixedAccumulator}};
    std::uint64_t randomState = 0, increment = 0;
    Random::GetState(randomState, increment);
    state["random"] = {SaveRefs::WriteBits(randomState), SaveRefs::WriteBits(increment)};

    const SaveBaseline* baseline = engine.saveBaseline.get();
    Json assets = Json::object();
    for (const auto& asset : engine.Assets().All()) {
        // An asset the baseline does not hold is written whole, and one with no changed field gets
        // no entry at all.
        const Json* authored = nullptr;
        if (baseline)
            if (auto it = baseline->assets.find(asset->id); it != baseline->assets.end())
                authored = &it->second;
        Json fields = WriteFields(asset.get(), refs, authored, true);
        if (!fields.empty())
            assets[asset->id] = std::move(fields);
    }
    state["assets"] = std::move(assets);
    // For the title, which reads a save without loading it.
    auto value = [&](const char* id) {
        Asset* asset = engine.Assets().Find(id);
        const FieldInfo* field = asset ? asset->GetType().FindField("Value") : nullptr;
        return field && field->type->kind == FieldKind::Float ? static_cast<double>(*static_cast<float*>(field->Get(asset)))
                                                              : 0.0;
    };
    state["meta"] = {{"day", value("dayCount")}, {"minute", value("inGameMinute")}};

    if (!scene)
        return state;
    state["objects"] = WriteObject(scene->Root(), baseline);
    // Each component as [type, flags, fields, extra]: the type a place in "types", the
    // flags enabled 1, started 2, fields only those changed from the authored 4; the
    // rest only when there is something in them; the type alone for flags 7 and nothing else.
    Json components = Json::array();
    Json types = Json::array();
    std::unordered_map<const TypeInfo*, int> typeAt;
    std::vector<SceneObject*> objects;
    AllObjects(scene->Root(), objects);
    for (SceneObject* object : objects)
        for (const auto& c : object->Components()) {
            // emplace finds the type's place or gives it the next free one, so a type's name is
            // written once however many components share it: the first type met is 0, the second
            // 1.
            auto [at, added] = typeAt.emplace(&c->GetType(), static_cast<int>(types.size()));
            if (added)
                types.push_back(c->GetType().Name());
            const Json* authored = nullptr;
            if (baseline)
                if (auto it = baseline->components.find(HandleKey(*c)); it != baseline->components.end())
                    authored = &it->second->fields;
            // For a type at place 4, enabled, started and recorded make 1 + 2 + 4 = 7, and with
            // nothing changed the entry is just 4. A disabled one becomes [4, 6], and one with a
            // changed field [4, 7, {...}].
            const int flags = (c->enabled ? 1 : 0) | (c->started ? 2 : 0) | (authored ? 4 : 0);
            Json entry = Json::array({at->second, flags});
            // The baseline's references were counted from the top of the built tree and these from
            // the running scene's, so a reference whose target has kept its place gives the same
            // text and compares equal.
            Json fields = WriteFields(c.get(), refs, authored, true);
            Json more = nullptr;
            c->SaveExtra(more);
            // Entries are read by position, so an empty fields object is still pushed to fill the
            // third place when there is an extra for the fourth.
            if (!fields.empty() || !more.is_null())
                entry.push_back(std::move(fields));
            if (!more.is_null())
                entry.push_back(std::move(more));
            components.push_back(entry.size() == 2 && flags == 7 ? Json(at->second) : std::move(entry));
        }
    state["types"] = std::move(types);
    state["components"] = std::move(components);

    Json continuations = Json::array();
    for (const Engine::Continuation& c : engine.timed) {
        if (!Engine::Runnable(c))
            continue;
        // A restored continuation is scheduled by its name, so one without a name could not be
        // resumed. It is logged and dropped, and the save goes on.
        if (c.name.empty()) {
            Log::Write("Save: a pending continuation of " + c.owner->GetType().Name() + " on " + c.owner->Owner().Path() +
                       " is not resumable and is left out");
            continue;
        }
        continuations.push_back({{"owner", refs.Write(c.owner.Get())}, {"name", c.name}, {"value", c.value},
                                 {"due", c.dueTime}});
    }
    state["continuations"] = std::move(continuations);

    Json systems = Json::object();
    for (EngineSystem* system : engine.systems) {
        std::string name = system->SaveName();
        // A system with an empty name takes no part in saves; RestoreScene skips it by the same
        // test.
        if (name.empty())
            continue;
        Json part = Json::object();
        system->SaveState(refs, part);
        systems[name] = std::move(part);
    }
    state["systems"] = std::move(systems);
    if (!extra.is_null())
        state["extra"] = extra;
    return state;
}

// ---- Restore --------------------------------------------------------------------------

namespace {

bool ReadClock(const Json& json, Time::Snapshot& clock, double& accumulator, std::string& why)
{
    if (!json.is_object())
        return why = "time is not an object", false;
    auto number = [&](const char* key, double min, double max, double& out) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
            it->get<double>() > max)
            return why = std::string("time.") + key + " is missing or out of range", false;
        out = it->get<double>();
        return true;
    };
    double now = 0, frames = 0, scale = 0, fixed = 0, delta = 0, unscaled = 0;
    // fixed alone has a lower limit above zero, so a fixed step of 0 is refused while the other
    // numbers may be 0.
    if (!number("now", 0, 1e9, now) || !number("frames", 0, 1e12, frames) || !number("scale", 0, 100, scale) ||
        !number("fixed", 1e-4, 1, fixed) || !number("delta", 0, 100, delta) || !number("unscaled", 0, 10, unscaled) ||
        !number("accumulator", 0, 10, accumulator))
        return false;
    // clock is filled only after all seven numbers have passed. A frame count of at most 1e12 is
    // held exactly by the double it came through.
    clock.now = now;
    clock.frames = static_cast<long long>(frames);
    clock.scale = static_cast<float>(scale);
    clock.fixedDelta = static_cast<float>(fixed);
    clock.delta = static_cast<float>(delta);
    clock.unscaledDelta = static_cast<float>(unscaled);
    return true;
}

} // namespace

// Every asset's saved fields as they stand, to put back when a save is refused half
// way: copied into a spare asset of its type, far cheaper than written down; written
// down where a field cannot be copied.
class AssetsBefore {
public:
    // Has to run before anything from the save is applied, because it takes the assets as they are
    // at this moment.
    AssetsBefore(Engine& engine, SaveBaseline* baseline, const SaveRefs& refs)
    {
        for (const auto& asset : engine.Assets().All()) {
            Kept kept{asset.get(), nullptr, nullptr, Json()};
            const TypeInfo& type = asset->GetType();
            kept.fields = baseline ? &SavedFields(*baseline, type) : nullptr;
            // A spare copy needs a field list, which only a baseline gives, a type that can be
            // created, and fields that can all be cloned. If one of these is lacking, the whole
            // asset is written down instead.
            const bool copyable = kept.fields && type.CanCreate() &&
                                  std::all_of(kept.fields->begin(), kept.fields->end(),
                                              [](const FieldInfo* f) { return f->type->CanClone(); });
            if (copyable) {
                kept.copy = type.Create();
                for (const FieldInfo* field : *kept.fields)
                    field->type->clone(field->Get(kept.copy.get()), field->Get(asset.get()), same);
            } else {
                // Written without a baseline and without shortening, so it holds every saved
                // field, which PutBack needs as it reads them with nothing to fill gaps from.
                kept.written = WriteFields(asset.get(), refs);
            }
            assets.push_back(std::move(kept));
        }
    }

    void PutBack(const SaveRefs& refs)
    {
        for (Kept& kept : assets) {
            std::string why;
            // A copied asset gets its values back directly and has no way to fail here. A written
            // one can, which is only logged, so that the rest are still put back.
            if (kept.copy)
                for (const FieldInfo* field : *kept.fields)
                    field->type->clone(field->Get(kept.asset), field->Get(kept.copy.get()), same);
            else if (!ReadFields(kept.asset, kept.written, refs, "assets." + kept.asset->id, why))
                Log::Write("Save: assets." + kept.asset->id + " could not be put back: " + why);
        }
    }

    // A state's assets read into the spare copies, which are then dropped.
    void Rehearse(const Json& saved, const SaveBaseline* baseline, const SaveRefs& refs)
    {
        // Follows the path by which a restore reads assets, but into the copies, so the game's own
        // assets keep their values and the reason in why is dropped. An asset kept in written form
        // has no copy and is passed over.
        for (Kept& kept : assets) {
            auto it = saved.find(kept.asset->id);
            if (!kept.copy || it == saved.end())
                continue;
            // The empty iterator only gives both branches the same type. partial tests baseline
            // first, so it is not compared with anything.
            auto authored = baseline ? baseline->assets.find(kept.asset->id) : decltype(baseline->assets.end()){};
            const bool partial = baseline && authored != baseline->assets.end();
            std::string why;
            ReadFields(kept.copy.get(), it.value(), refs, kept.asset->id, why, partial ? &authored->second : nullptr);
        }
    }

private:
    class Same final : public CloneMap {
    public:
        // References keep their targets when cloned: a copy refers to the same objects as the
        // asset it came from, and cloning it back gives the asset those same references again.
        Tracked* Map(Tracked* target) const override { return target; }
    };
    struct Kept {
        Asset* asset;
        const std::vector<const FieldInfo*>* fields;
        std::unique_ptr<Tracked> copy;
        Json written;
    };
    Same same;
    std::vector<Kept> assets;
};

bool SaveGame::Restore(Engine& engine, const Json& state, std::string& why, Json* extra)
{
    // Every value is checked before use; a kind of value missed there is still a refusal, not a crash.
    try {
        return RestoreChecked(engine, state, why, extra);
    } catch (const Json::exception& e) {
        why = std::string("the save holds a value of the wrong kind: ") + e.what();
        return false;
    }
}

bool SaveGame::RestoreChecked(Engine& engine, const Json& state, std::string& why, Json* extra)
{
    if (!state.is_object())
        return why = "the save is not an object", false;
    // Scene name, clock and random stream are checked before anything is changed, so a refusal
    // among them needs no going back.
    auto sceneName = state.find("scene");
    if (sceneName == state.end() || !sceneName->is_string())
        return why = "the save names no scene", false;
    bool listed = false;
    for (const std::string& name : engine.SceneList())
        listed |= name == sceneName->get_ref<const std::string&>();
    if (!listed)
        return why = "the save's scene '" + sceneName->get<std::string>() + "' is not in this game", false;
    Time::Snapshot clock;
    double accumulator = 0.0;
    std::uint64_t randomState = 0, increment = 0;
    auto random = state.find("random");
    if (!ReadClock(state.value("time", Json()), clock, accumulator, why))
        return false;
    if (random == state.end() || !random->is_array() || random->size() != 2 || !SaveRefs::ReadBits((*random)[0], randomState) ||
        !SaveRefs::ReadBits((*random)[1], increment))
        return why = "the random stream is not two 64-bit numbers", false;

    // What to go back to when the save turns out bad half way: the shared assets
    // as they stand and the scene as it loads (a save is put back from the title).
    SaveRefs refs(engine);
    // Shared, so that after success it can be handed to the engine, which puts off destroying the
    // spare copies until after this call.
    auto kept = std::make_shared<AssetsBefore>(engine, engine.saveBaseline.get(), refs);
    AssetsBefore& assetsBefore = *kept;
    const std::string sceneBefore = engine.CurrentScene() ? engine.CurrentScene()->Name() : std::string();
    bool restored = false;
    // Caught here and not just in Restore: an exception out of RestoreScene can leave scene and
    // assets half changed, and the steps that go back must still run.
    try {
        restored = RestoreScene(engine, state, why, refs);
    } catch (const Json::exception& e) {
        why = std::string("the save holds a value of the wrong kind: ") + e.what();
    }
    if (!restored) {
        std::vector<LoadError> errors;
        if (!sceneBefore.empty() && !engine.LoadSceneNow(sceneBefore, errors))
            Log::Write("Save: the scene '" + sceneBefore + "' could not be loaded again");
        // Comes after the scene's reload, because written references to objects are looked up in
        // the current scene, and because a load that touches the assets must not have the last
        // word.
        assetsBefore.PutBack(refs);
        return false;
    }
    engine.freeNextFrame.push_back(std::move(kept));
    // Set after the scene is up, so that whatever loading and the OnStart calls did to the clock
    // or drew from the random stream is overwritten. The two lists are cleared for the same
    // reason: what a start scheduled must not run beside the saved continuations.
    Time::Restore(clock);
    engine.fixedAccumulator = accumulator;
    Random::SetState(randomState, increment);
    engine.timed.clear();
    engine.endOfFrame.clear();
    const Json& continuations = state["continuations"];
    for (const Json& c : continuations) {
        Tracked* owner = nullptr;
        // The kinds are tested through value, which copes with a missing key; only then are due
        // and value taken with [], which on a const object needs the key to be there. The scene
        // has been replaced by now, so a bad entry is logged and left out instead of refused.
        if (!c.is_object() || !refs.Read(c.value("owner", Json()), owner) || !owner ||
            !owner->IsA(Component::StaticType()) || !c.value("name", Json()).is_string() ||
            !c.value("value", Json()).is_number() || !c.value("due", Json()).is_number() ||
            !std::isfinite(c["due"].get<double>()) || !std::isfinite(c["value"].get<double>())) {
            Log::Write("Save: a pending continuation is not one this game can run, and is left out: " + c.dump());
            continue;
        }
        engine.ScheduleResumable(*static_cast<Component*>(owner), c["due"].get<double>(), c["name"].get<std::string>(),
                                 c["value"].get<double>());
    }
    // What a frame's layout would have left, so a caller that looks before the next frame sees the saved screen.
    // Fields were written behind the setters' backs: nothing laid out before may be trusted.
    if (Scene* scene = engine.CurrentScene()) {
        scene->MarkStructureChanged();
        scene->MarkActivityChanged();
    }
    for (EngineSystem* system : engine.systems)
        system->Layout(engine);
    // Null when the save carries no extra, so the caller's old value does not linger.
    if (extra)
        *extra = state.value("extra", Json());
    return true;
}

namespace {

// A component's compact entry read: [type, flags, fields, extra], or the type alone
// for the usual component (enabled, started, as authored, nothing else).
struct SavedComponent {
    // Points into the state, as fields and extra do, so the state must outlive these entries. It
    // stays null until an entry has been read, which ReadEntries takes as its sign of a malformed
    // one.
    const std::string* type = nullptr;
    // The defaults are those of flags 7, which a type number standing alone means.
    bool enabled = true, started = true, changed = true;
    const Json* fields = nullptr;
    const Json* extra = nullptr;
};

bool ReadEntries(const Json& state, const Json& entries, std::vector<SavedComponent>& out, std::string& why)
{
    auto types = state.find("types");
    if (types == state.end() || !types->is_array())
        return why = "the save lists no component types", false;
    out.assign(entries.size(), SavedComponent{});
    // Gives null for a place outside types or one that holds no text, so a bad place ends in the
    // same refusal as a malformed entry.
    auto typeAt = [&](const Json& at) {
        return at.is_number_unsigned() && at.get<std::size_t>() < types->size() && (*types)[at.get<std::size_t>()].is_string()
                   ? &(*types)[at.get<std::size_t>()].get_ref<const std::string&>()
                   : nullptr;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Json& e = entries[i];
        SavedComponent& c = out[i];
        if (e.is_number_unsigned()) {
            c.type = typeAt(e);
        } else if (e.is_array() && e.size() >= 2 && e.size() <= 4 && e[1].is_number_unsigned() && e[1].get<unsigned>() <= 7 &&
                   (e.size() < 3 || e[2].is_object())) {
            c.type = typeAt(e[0]);
            // The entry [4, 5, {...}] is the type at place 4 with flags 5 = 1 + 4: enabled, not
            // yet started, its fields holding only what differs from the authored.
            const unsigned flags = e[1].get<unsigned>();
            c.enabled = (flags & 1) != 0, c.started = (flags & 2) != 0, c.changed = (flags & 4) != 0;
            c.fields = e.size() > 2 ? &e[2] : nullptr;
            c.extra = e.size() > 3 ? &e[3] : nullptr;
        }
        if (!c.type)
            return why = "components[" + std::to_string(i) + "] is not a type, flags and fields", false;
    }
    return true;
}

} // namespace

// The order matters: tree, names and flags, starts, assets, component fields, extras, then
// systems. References name places in the tree, so nothing that holds one is read until Match and
// FlushDestroyed have settled it.
bool SaveGame::RestoreScene(Engine& engine, const Json& state, std::string& why, const SaveRefs& refs)
{
    std::vector<LoadError> errors;
    const std::string sceneName = state["scene"].get<std::string>();
    auto objects = state.find("objects");
    auto compact = state.find("components");
    auto assets = state.find("assets");
    if (objects == state.end() || !objects->is_object() || compact == state.end() || !compact->is_array() ||
        assets == state.end() || !assets->is_object())
        return why = "the save lacks its objects, components or assets", false;
    // Read before the scene is loaded, so a malformed list is refused while the running scene
    // still stands.
    std::vector<SavedComponent> components;
    if (!ReadEntries(state, *compact, components, why))
        return false;
    if (!engine.LoadSceneNow(sceneName, errors))
        return why = "the scene '" + sceneName + "' does not load", false;
    Scene& scene = *engine.CurrentScene();
    SaveBaseline* baseline = engine.saveBaseline.get();
    if (!objects->contains("n") || !(*objects)["n"].is_string())
        return why = "objects has no name", false;
    if (!SaveShape::Match(scene, scene.Root(), *objects, 0, "objects", why))
        return false;
    // Lets go of what Match destroyed, so that the places in saved references count only the
    // children that remain.
    scene.FlushDestroyed();
    if (!SaveShape::Apply(scene.Root(), *objects, baseline, "objects", why))
        return false;

    std::vector<SceneObject*> all;
    AllObjects(scene.Root(), all);
    std::vector<Component*> live;
    for (SceneObject* object : all)
        for (const auto& c : object->Components())
            live.push_back(c.get());
    // Entries and live components are paired by position alone, so a differing count would shift
    // the pairs. The type names below catch a pairing that is off although the counts agree.
    if (live.size() != components.size())
        return why = "the save holds " + std::to_string(components.size()) + " components, the scene " +
                     std::to_string(live.size()),
               false;
    // Flags first: enabling runs OnEnable, starting runs OnStart, and the fields then overwrite what they did.
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (*components[i].type != live[i]->GetType().Name())
            return why = "components[" + std::to_string(i) + "] is not a " + live[i]->GetType().Name(), false;
        live[i]->SetEnabled(components[i].enabled);
    }
    // A loop of its own, so that no OnStart runs before every component has been given its saved
    // enabled flag.
    for (std::size_t i = 0; i < live.size(); ++i)
        if (components[i].started)
            Start(*live[i]);
    // A start may show, hide, enable or disable; the save's flags stand.
    auto flags = [&] {
        if (!SaveShape::Apply(scene.Root(), *objects, baseline, "objects", why))
            return false;
        for (std::size_t i = 0; i < live.size(); ++i)
            live[i]->SetEnabled(components[i].enabled);
        return true;
    };
    if (!flags())
        return false;
    for (auto it = assets->begin(); it != assets->end(); ++it) {
        Asset* asset = engine.Assets().Find(it.key());
        if (!asset)
            return why = "assets." + it.key() + " is not an asset of this game", false;
        const std::string where = "assets." + it.key();
        if (!it.value().is_object())
            return why = where + " is not an object", false;
        auto authored = baseline ? baseline->assets.find(it.key()) : decltype(baseline->assets.end()){};
        const bool partial = baseline && authored != baseline->assets.end();
        // Fields the save leaves out come from the authored values, not from what the asset holds
        // now. For an asset the baseline lacks, every field must be in the save.
        if (!ReadFields(asset, it.value(), refs, where, why, partial ? &authored->second : nullptr))
            return false;
    }
    auto where = [&](std::size_t i) {
        return "components[" + std::to_string(i) + "] (" + live[i]->GetType().Name() + " on " + live[i]->Owner().Path() +
               ")";
    };
    static const Json none = Json::object();
    for (std::size_t i = 0; i < live.size(); ++i) {
        const SavedComponent& saved = components[i];
        const SaveBaseline::Authored* authored = nullptr;
        // changed says that fields holds only differences, so the component's authored values are
        // needed for the rest, and the entry is refused without them. With the flag off, authored
        // stays null and fields must be complete.
        if (saved.changed) {
            auto found = baseline ? baseline->components.find(HandleKey(*live[i])) : decltype(baseline->components.end()){};
            if (!baseline || found == baseline->components.end())
                return why = where(i) + " is saved as changed from what the scene authored, which it was not", false;
            authored = found->second;
        }
        // The place is named only when something is wrong: most components read fine.
        static const std::string unnamed;
        // ReadFields gets the same SavedFields list that the authored slots were built from, so
        // that index and slot agree.
        if (!ReadFields(live[i], saved.fields ? *saved.fields : none, refs, unnamed, why, nullptr,
                        baseline ? &SavedFields(*baseline, live[i]->GetType()) : nullptr, authored))
            return why = where(i) + why, false;
    }
    // A loop of its own as well: when the first LoadExtra runs, the fields of all components are
    // in, so one component may rely on another's.
    for (std::size_t i = 0; i < live.size(); ++i) {
        std::string problem;
        if (!live[i]->LoadExtra(components[i].extra ? *components[i].extra : Json(), problem))
            return why = where(i) + ": " + problem, false;
    }
    // LoadExtra runs the components' own code, which may have changed names, places or flags, so
    // the saved ones are set once more.
    if (!flags())
        return false;
    auto systems = state.find("systems");
    if (systems != state.end() && !systems->is_object())
        return why = "systems is not an object", false;
    // Goes by the engine's systems, not the save's: a system the save lacks still gets LoadState,
    // with an empty object, and a saved part that no system here answers to is passed over.
    for (EngineSystem* system : engine.systems) {
        std::string name = system->SaveName();
        if (name.empty())
            continue;
        std::string problem;
        auto part = systems != state.end() ? systems->find(name) : state.end();
        const bool given = systems != state.end() && part != systems->end();
        if (!system->LoadState(const_cast<SaveRefs&>(refs), given ? *part : none, problem))
            return why = "systems." + name + ": " + problem, false;
    }
    return true;
}

// Also on a hidden object: the save says it has started, so whatever its start
// sets up outside its fields (listeners, found objects) must be there; what it
// did to fields is overwritten next.
void SaveGame::Start(Component& component)
{
    if (component.started || component.destroyed)
        return;
    component.Create();
    // Set before OnStart, so that a call back into Start for the same component returns at the
    // test above.
    component.started = true;
    component.OnStart();
}

// Goes through the work of a restore in parts, ahead of a real one. Call it with 0, then 1, then
// 2: true means that another part follows, and false comes after the last, or at once for a state
// it cannot use. Reasons for refusals are collected in why and dropped.
bool SaveGame::Rehearse(Engine& engine, const Json& state, int part)
{
    std::string why;
    SaveRefs refs(engine);
    SaveBaseline* baseline = engine.saveBaseline.get();
    try {
        auto compact = state.find("components");
        auto assets = state.find("assets");
        if (!state.is_object() || compact == state.end() || !compact->is_array() || assets == state.end() ||
            !assets->is_object())
            return false;
        switch (part) {
        case 0: {
            Time::Snapshot clock;
            double accumulator = 0.0;
            ReadClock(state.value("time", Json()), clock, accumulator, why);
            std::vector<SavedComponent> components;
            ReadEntries(state, *compact, components, why);
            // Makes the field lists for the types this save names, so that a restore finds them
            // ready in the baseline.
            if (auto types = state.find("types"); baseline && types != state.end() && types->is_array())
                for (const Json& name : *types)
                    if (const TypeInfo* type =
                            name.is_string() ? TypeRegistry::Find(name.get_ref<const std::string&>()) : nullptr)
                        SavedFields(*baseline, *type);
            return true;
        }
        // The copies live only to the end of this statement, and what was read into them goes with
        // them.
        case 1: AssetsBefore(engine, baseline, refs).Rehearse(*assets, baseline, refs); return true;
        case 2: {
            // The steps that would change the running game are called with what each
            // refuses at its first check: compiled, not run.
            SceneObject spare;
            // With no children and no k, Entries fills an empty list. Apply then stops at the
            // missing name, Match at a depth one past the limit, RestoreScene at the missing
            // objects and Restore at a state that is null.
            std::vector<const Json*> entries;
            SaveShape::Entries(Json::object(), 0, entries, {}, why);
            SaveShape::Apply(spare, Json::object(), nullptr, {}, why);
            if (Scene* scene = engine.CurrentScene())
                SaveShape::Match(*scene, scene->Root(), Json(), kMaxDepth + 1, {}, why);
            RestoreScene(engine, Json{{"scene", ""}}, why, refs);
            Restore(engine, Json(), why);
            for (EngineSystem* system : engine.systems)
                if (*system->SaveName())
                    system->LoadState(refs, Json(), why);
            return false;
        }
        default: return false;
        }
    } catch (const Json::exception&) {
        return false;
    }
}

// What the assets hold at this moment becomes the authored state that later saves are compared
// with, so it has to be called before play changes them. The values are kept unshortened, as
// WriteFields compares them.
void SaveGame::RecordAssets(Engine& engine)
{
    if (!engine.saveBaseline)
        engine.saveBaseline = std::make_unique<SaveBaseline>();
    SaveRefs refs(engine);
    engine.saveBaseline->assets.clear();
    for (const auto& asset : engine.Assets().All())
        engine.saveBaseline->assets[asset->id] = WriteFields(asset.get(), refs);
}

namespace {

// Each object below the top, depth first, with its place among its parent's children.
void Places(const SceneObject& top, std::vector<std::pair<const SceneObject*, int>>& out)
{
    const auto& children = top.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The index is the place that WriteObject compares with next and that "i" names in a save.
        out.emplace_back(children[i].get(), static_cast<int>(i));
        Places(*children[i], out);
    }
}

SaveBaseline::Shape ShapeNow(const SceneObject& object, int place)
{
    // Filled by position, so this must follow the order in which Shape declares its members.
    return {object.name, object.tag, object.localPosition, object.localScale, object.IsActiveSelf(),
            object.Components().size(), object.Children().size(), place};
}

} // namespace

namespace {

// A scene's components and objects as built, and their fields and shapes, written
// down once for all its loads (while the assets are the same many).
struct BuiltParts {
    std::vector<Component*> components;
    std::vector<std::pair<const SceneObject*, int>> places;
};

void BuiltComponents(const SceneObject& builtRoot, std::vector<Component*>& out)
{
    std::vector<SceneObject*> objects;
    AllObjects(const_cast<SceneObject&>(builtRoot), objects);
    for (SceneObject* object : objects)
        for (const auto& c : object->Components())
            out.push_back(c.get());
}

// The file's Built, to be written again: the running scene's is kept aside first.
void Rewrite(SaveBaseline& baseline, const std::string& file, SaveBaseline::Built& kept)
{
    // The baseline's maps point into the running scene's Built. Moving it to retired takes the
    // vectors' storage along, so those pointers stay good while kept is filled anew. Once retired
    // holds something it is left alone, because the maps then point into it and not into the lists
    // written since.
    if (file == baseline.running && baseline.retired.fields.empty() && baseline.retired.shapes.empty()) {
        baseline.retired = std::move(kept);
        kept = SaveBaseline::Built{};
    }
}

// Index i of kept.fields belongs to parts.components[i], and kept.shapes[i] to parts.places[i];
// RecordScene joins them by that. The lists serve again as long as the numbers of assets,
// components and objects agree, the same file being taken to build the same content each time.
SaveBaseline::Built& Keep(Engine& engine, SaveBaseline& baseline, const SceneObject& builtRoot, const std::string& file,
                          BuiltParts& parts)
{
    BuiltComponents(builtRoot, parts.components);
    Places(builtRoot, parts.places);
    SaveBaseline::Built& kept = baseline.scenes[file];
    const std::size_t assetCount = engine.Assets().All().size();
    if (kept.assetCount != assetCount || kept.fields.size() != parts.components.size() ||
        kept.shapes.size() != parts.places.size())
        Rewrite(baseline, file, kept);
    // Tested again because Rewrite may have emptied kept. Fields and shapes are tested apart
    // because PrepareSceneFields writes only the fields, so complete ones are kept while the
    // shapes are still to be made.
    if (kept.assetCount != assetCount || kept.fields.size() != parts.components.size()) {
        SaveRefs refs(engine, builtRoot);
        kept.assetCount = assetCount;
        kept.fields.clear();
        for (Component* c : parts.components)
            kept.fields.push_back(Authored(baseline, c->GetType(), WriteFields(c, refs)));
    }
    if (kept.shapes.size() != parts.places.size()) {
        kept.shapes.clear();
        for (const auto& [object, place] : parts.places)
            kept.shapes.push_back(ShapeNow(*object, place));
    }
    return kept;
}

} // namespace

void SaveGame::RecordScene(Engine& engine, const SceneObject& builtRoot, const std::string& file)
{
    if (!engine.saveBaseline)
        engine.saveBaseline = std::make_unique<SaveBaseline>();
    SaveBaseline& baseline = *engine.saveBaseline;
    // The maps hold handles of the scene before, and they point into copies, copyShapes and lists
    // that Keep may rewrite, so all four are emptied together before anything new is recorded.
    baseline.components.clear();
    baseline.copies.clear();
    baseline.copyShapes.clear();
    baseline.objects.clear();
    BuiltParts parts;
    SaveBaseline::Built& kept = Keep(engine, baseline, builtRoot, file, parts);
    // Joins the handles of this load with the written lists: loading a file again gives other
    // objects, but they share the one set of fields and shapes.
    for (std::size_t i = 0; i < parts.components.size(); ++i)
        baseline.components[HandleKey(*parts.components[i])] = &kept.fields[i];
    for (std::size_t i = 0; i < parts.places.size(); ++i)
        baseline.objects[HandleKey(*parts.places[i].first)] = &kept.shapes[i];
    baseline.running = file;
    // Only now may the lists set aside by Rewrite go, as the maps have been filled anew and no
    // longer point into them.
    baseline.retired = SaveBaseline::Built{};
}

// Writes a scene's lists ahead of its load and leaves the maps alone, since those belong to the
// scene that is running. A later RecordScene for the same file then finds the lists ready and only
// has to join them to handles.
void SaveGame::PrepareScene(Engine& engine, const SceneObject& builtRoot, const std::string& file)
{
    if (!engine.saveBaseline)
        engine.saveBaseline = std::make_unique<SaveBaseline>();
    BuiltParts parts;
    Keep(engine, *engine.saveBaseline, builtRoot, file, parts);
}

// Writes the fields alone, spread over calls of about the given seconds, and returns true once
// every component is written. The next component is simply the one at the number already kept, so
// a call goes on where the last one stopped.
bool SaveGame::PrepareSceneFields(Engine& engine, const SceneObject& builtRoot, const std::string& file,
                                  double seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds));
    if (!engine.saveBaseline)
        engine.saveBaseline = std::make_unique<SaveBaseline>();
    SaveBaseline& baseline = *engine.saveBaseline;
    BuiltParts parts;
    BuiltComponents(builtRoot, parts.components);
    // The fields written so far stand while the assets are the same many: the
    // same content writes the same fields (as Keep counts on).
    SaveBaseline::Built& kept = baseline.scenes[file];
    const std::size_t assetCount = engine.Assets().All().size();
    // Fewer fields than components is the normal state between two calls. More than that cannot
    // belong to this tree, so the list is begun again.
    if (kept.assetCount != assetCount || kept.fields.size() > parts.components.size()) {
        Rewrite(baseline, file, kept);
        kept.assetCount = assetCount;
        kept.fields.clear();
    }
    SaveRefs refs(engine, builtRoot);
    // The clock is looked at only after the work, so a call with something left writes at least
    // one component even when seconds is 0, and repeated calls come to an end.
    do {
        if (kept.fields.size() == parts.components.size())
            return true;
        Component* c = parts.components[kept.fields.size()];
        kept.fields.push_back(Authored(baseline, c->GetType(), WriteFields(c, refs)));
    } while (Clock::now() < until);
    return kept.fields.size() == parts.components.size();
}

namespace {

bool NamesObject(const Json& value)
{
    // Goes by the text alone, so an ordinary text beginning with # counts too. That costs little:
    // its field is left out of the copy's baseline and written with each save.
    if (value.is_string())
        return !value.get_ref<const std::string&>().empty() && value.get_ref<const std::string&>()[0] == '#';
    if (value.is_array())
        for (const Json& element : value)
            if (NamesObject(element))
                return true;
    return false;
}

} // namespace

// Records a prefab's copy as it was made, so that a save holds only how it has changed since; it
// has to run before play touches the copy. The entries join those of the running scene and last
// until RecordScene clears them.
void SaveGame::RecordCopy(Engine& engine, const SceneObject& copy)
{
    if (!engine.saveBaseline)
        engine.saveBaseline = std::make_unique<SaveBaseline>();
    SaveRefs refs(engine, copy);
    // The copy itself gets place -1, having none among the authored children. WriteObject
    // therefore writes its prefab's name, and Match makes it anew.
    std::vector<std::pair<const SceneObject*, int>> places{{&copy, -1}};
    Places(copy, places);
    for (const auto& [object, place] : places) {
        engine.saveBaseline->copyShapes.push_back(ShapeNow(*object, place));
        // The map keeps the address of the element just added, so copyShapes, and copies below,
        // must be containers that leave older elements in place as they grow.
        engine.saveBaseline->objects[HandleKey(*object)] = &engine.saveBaseline->copyShapes.back();
    }
    // AllObjects leaves out its top, so the copy is put in by hand.
    std::vector<SceneObject*> objects{const_cast<SceneObject*>(&copy)};
    AllObjects(const_cast<SceneObject&>(copy), objects);
    for (SceneObject* object : objects)
        for (const auto& c : object->Components()) {
            Json fields = WriteFields(c.get(), refs);
            // References are counted from the copy here but from the scene's top in Capture. The
            // copy's first child is #0 here and might be #7/0 there, while the scene's own #0
            // would wrongly compare equal. Such fields are taken out of the baseline, so Capture
            // finds nothing to compare them with and writes them.
            for (auto it = fields.begin(); it != fields.end();)
                it = NamesObject(it.value()) ? fields.erase(it) : std::next(it);
            engine.saveBaseline->copies.push_back(Authored(*engine.saveBaseline, c->GetType(), std::move(fields)));
            engine.saveBaseline->components[HandleKey(*c)] = &engine.saveBaseline->copies.back();
        }
}

std::string SaveGame::Describe(const Json& state)
{
    if (!state.is_object())
        return {};
    auto number = [&](const char* key) -> double {
        auto meta = state.find("meta");
        if (meta == state.end() || !meta->is_object())
            return -1;
        auto value = meta->find(key);
        return value != meta->end() && value->is_number() ? value->get<double>() : -1;
    };
    double day = number("day"), minute = number("minute");
    // A missing number arrives as -1 and gives an empty text. The upper limits keep the
    // conversions to int in range and the text short enough for its buffer.
    if (day < 0 || minute < 0 || day > 9 || minute > 1e6)
        return {};
    // Whole days are taken off: 1490 % 1440 = 50 shows as 00:50, and 545 as 09:05.
    const int inDay = static_cast<int>(minute) % (24 * 60);
    char text[48];
    if (day == 0)
        std::snprintf(text, sizeof text, "Scheduling day, %02d:%02d", inDay / 60, inDay % 60);
    else
        std::snprintf(text, sizeof text, "Day %d, %02d:%02d", static_cast<int>(day), inDay / 60, inDay % 60);
    return text;
}

} // namespace pandal

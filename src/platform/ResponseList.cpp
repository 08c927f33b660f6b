/*
 * Loads, copies and runs lists of responses, each of which shows, hides, enables or disables a
 * target or calls one of its operations. Loading has two steps: LoadEntry() checks the JSON's
 * shape at once and defers the lookup of targets, operations and arguments to the LoadContext.
 * Running then needs no name lookup, as it uses the stored target and operation. Nested runs of
 * one list share runDepth and cycleStopped, which end a list that keeps triggering itself.
 */
#include "platform/ResponseList.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/JsonQuote.h"
#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pandal {

// ---- Running ------------------------------------------------------------------

bool ResponseList::AddCall(Tracked& target, std::string_view operation)
{
    // Looked up before the entry is made, so an unknown operation returns false and leaves the
    // list as it was.
    const OperationInfo* info = target.GetType().FindOperation(operation);
    if (!info)
        return false;
    ResponseEntry entry;
    entry.target = RefBase(&target);
    // There is no authored path here, so the type's name stands in for it in the log if the target
    // is gone by the time the list runs.
    entry.targetText = target.GetType().Name();
    entry.operation = info;
    entries.push_back(std::move(entry));
    return true;
}

// With no value, a call without an authored argument receives an empty Argument.
void ResponseList::Run() const { RunEntries(nullptr); }
void ResponseList::Run(const Argument& value) const { RunEntries(&value); }

void ResponseList::RunEntries(const Argument* value) const
{
    // Set while a stopped cycle unwinds. An operation that runs this list twice would otherwise
    // start the cycle again with its second call.
    if (cycleStopped)
        return;
    // With a limit of 3, the fourth nested run would find runDepth at 3, log and stop. It returns
    // before the increment, so it must not decrement either.
    if (runDepth >= maxRunDepth) {
        Log::Write("Response list: runs again inside its own responses " + std::to_string(maxRunDepth) +
                   " deep (first target " + QuoteText(entries.empty() ? std::string() : entries[0].targetText) +
                   "); the cycle is stopped");
        cycleStopped = true;
        return;
    }
    ++runDepth;
    // Index loop: a response may not change this list, but it may destroy its
    // holder; the holder's memory lives to the end of the frame.
    for (size_t i = 0; i < entries.size() && !cycleStopped; ++i) {
        const ResponseEntry& entry = entries[i];
        Tracked* target = entry.target.GetTracked();
        // Skips just this entry; the ones after it still run.
        if (!target) {
            Log::Write("Response list: target " + QuoteText(entry.targetText) + " is missing");
            continue;
        }
        switch (entry.action) {
        // These unchecked casts rely on LoadEntry(), which resolves show and hide as object
        // references, enable and disable as component references. The two places must change
        // together.
        case ResponseEntry::Action::Show: static_cast<SceneObject*>(target)->SetActive(true); break;
        case ResponseEntry::Action::Hide: static_cast<SceneObject*>(target)->SetActive(false); break;
        case ResponseEntry::Action::Enable: static_cast<Component*>(target)->SetEnabled(true); break;
        case ResponseEntry::Action::Disable: static_cast<Component*>(target)->SetEnabled(false); break;
        case ResponseEntry::Action::Call: {
            static const Argument none;
            // An authored argument wins over the caller's value: if a slider passes 0.5 and the
            // entry says 3, the operation gets 3.
            const Argument& argument = entry.hasArgument ? entry.argument : (value ? *value : none);
            // AddCall() and LoadEntry() set the operation together with the target, so a call
            // entry that has a target also has an operation.
            entry.operation->Invoke(target, argument);
            break;
        }
        }
    }
    // Only the outermost run clears the flag, once every nested loop has ended; the next run then
    // starts afresh.
    if (--runDepth == 0)
        cycleStopped = false;
}

// ---- Loading ------------------------------------------------------------------

namespace {

// Converting anything else to the operation's int is undefined.
bool IsWholeInt(double d) { return d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0; }

// Decides whether authored JSON suits an operation's parameter. It is stricter than NumberAs(),
// which clamps: here an unsuitable number is a load error.
bool ArgumentFits(const FieldType& type, const Json& json)
{
    switch (type.kind) {
    case FieldKind::Bool: return json.is_boolean();
    // Judged by value, not notation: 3 and 3.0 pass, 3.5 and 3e9 do not.
    case FieldKind::Int: return json.is_number() && IsWholeInt(json.get<double>());
    case FieldKind::Float:
        // A double can hold 1e39 but a float cannot, so the size is checked too.
        return json.is_number() && std::isfinite(json.get<double>()) && std::fabs(json.get<double>()) <= FLT_MAX;
    case FieldKind::String: return json.is_string();
    case FieldKind::Enum:
        // A text passes here and its member name is checked in LoadEntry(). For a number,
        // IsWholeInt() must precede the cast to int, and the value must belong to a named member.
        return json.is_string() ||
               (json.is_number_integer() && IsWholeInt(json.get<double>()) &&
                !type.enumInfo->NameOf(static_cast<int>(json.get<double>())).empty());
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef: return json.is_string() || json.is_null();
    // Other kinds, lists among them, cannot be written as an argument.
    default: return false;
    }
}

// Numbers travel as double, which holds every 32-bit integer exactly.
Argument ArgumentFromJson(const Json& json)
{
    if (json.is_boolean())
        return Argument::FromBool(json.get<bool>());
    if (json.is_number())
        return Argument::FromNumber(json.get<double>());
    if (json.is_string())
        return Argument::FromText(json.get<std::string>());
    return Argument{};
}

// The deferred functions keep a reference to entry, so it must stay at the same address until they
// have run.
void LoadEntry(ResponseEntry& entry, const Json& json, LoadContext& context, const std::string& path)
{
    entry.sourceFile = context.File();
    entry.sourcePath = path;
    if (!json.is_object())
        return context.Error(path, "expected a response {\"target\": ..., \"call\": ...} or {\"show\": path}");
    static const std::pair<const char*, ResponseEntry::Action> switches[] = {
        {"show", ResponseEntry::Action::Show},
        {"hide", ResponseEntry::Action::Hide},
        {"enable", ResponseEntry::Action::Enable},
        {"disable", ResponseEntry::Action::Disable},
    };
    // Looks for the four short forms first; if none of their keys is present, the entry is read as
    // a call.
    for (const auto& [key, action] : switches) {
        auto it = json.find(key);
        if (it == json.end())
            continue;
        // Refuses mixtures such as {"show": ..., "arg": ...}, where the second key would have no
        // effect.
        if (json.size() != 1)
            return context.Error(path, std::string("a '") + key + "' response has no other keys");
        if (!it->is_string())
            return context.Error(path + "." + key, "expected a text");
        entry.action = action;
        entry.targetText = it->get<std::string>();
        FieldKind kind = (action == ResponseEntry::Action::Show || action == ResponseEntry::Action::Hide)
                             ? FieldKind::ObjectRef
                             : FieldKind::ComponentRef;
        std::string at = path + "." + key;
        // May run after LoadEntry() has returned, so kind and at are captured by value.
        context.Defer([&entry, kind, at, &context] {
            if (Tracked* t = context.Resolve(kind, nullptr, entry.targetText, at))
                entry.target = RefBase(t);
        });
        return;
    }

    // Without this check a misspelt "args" would pass unnoticed and the operation would run
    // without its authored argument.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
            return context.Error(path + "." + CutText(it.key(), 200), "unknown key in a response");
    auto target = json.find("target");
    auto call = json.find("call");
    if (target == json.end() || !target->is_string())
        return context.Error(path + ".target", "expected the target: \"Path:Type\" or \"@asset-id\"");
    if (call == json.end() || !call->is_string())
        return context.Error(path + ".call", "expected the operation's name");
    entry.action = ResponseEntry::Action::Call;
    entry.targetText = target->get<std::string>();
    std::string operationName = call->get<std::string>();
    auto arg = json.find("arg");
    // Presence counts, not content: "arg": null is an authored argument, and for a reference
    // parameter it means an empty reference.
    entry.hasArgument = arg != json.end();
    // Copied, because the deferred function uses it later and json is only borrowed.
    Json argJson = entry.hasArgument ? *arg : Json();

    // The operation is checked once the target exists: for an asset the type is
    // known only then.
    context.Defer([&entry, operationName, argJson, path, &context] {
        bool isAsset = !entry.targetText.empty() && entry.targetText.front() == '@';
        Tracked* t = context.Resolve(isAsset ? FieldKind::AssetRef : FieldKind::ComponentRef, nullptr,
                                     entry.targetText, path + ".target");
        if (!t)
            return;
        const OperationInfo* op = t->GetType().FindOperation(operationName);
        if (!op)
            return context.Error(path + ".call", "unknown operation " + QuoteText(operationName) + " on " + t->GetType().Name());
        // Without an authored argument nothing is checked here, even if the operation takes one;
        // RunEntries() then passes the caller's value or an empty Argument.
        if (entry.hasArgument) {
            if (!op->argType)
                return context.Error(path + ".arg", operationName + " takes no argument");
            if (!ArgumentFits(*op->argType, argJson))
                return context.Error(path + ".arg", operationName + " takes " + op->argType->Describe());
            if (op->argType->IsRef()) {
                // ArgumentFits() has let through only text or null, so the get<std::string>()
                // cannot meet another JSON type.
                entry.argument = Argument::FromRef(
                    argJson.is_null() ? nullptr
                                      : context.Resolve(op->argType->kind, &op->argType->refType(),
                                                        argJson.get<std::string>(), path + ".arg"));
            } else if (op->argType->kind == FieldKind::Enum && argJson.is_string()) {
                int value = 0;
                // Translated to its number at load, so a misspelt member is reported with its
                // path.
                if (!op->argType->enumInfo->ValueOf(argJson.get<std::string>(), value))
                    return context.Error(path + ".arg", QuoteText(argJson.get<std::string>()) + " is not a member of " +
                                                            op->argType->enumInfo->Name());
                entry.argument = Argument::FromNumber(value);
            } else {
                entry.argument = ArgumentFromJson(argJson);
            }
        }
        // Set last: an entry refused by a check above gets neither operation nor target, and
        // RunEntries() passes over it as missing.
        entry.operation = op;
        entry.target = RefBase(t);
    });
}

} // namespace

const FieldType& ResponseListFieldType()
{
    static const FieldType type = [] {
        FieldType t;
        t.kind = FieldKind::Responses;
        t.load = [](void* f, const Json& j, LoadContext& c, const std::string& p) {
            auto& list = *static_cast<ResponseList*>(f);
            // Cleared before the type check, so a refused value leaves an empty list rather than
            // the previous responses.
            list.entries.clear();
            if (!j.is_array())
                return c.Error(p, "expected a response list [...]");
            // Sized in full before the loop. Growing the vector entry by entry could move it and
            // leave the deferred functions with dangling references.
            list.entries.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i)
                LoadEntry(list.entries[i], j[i], c, p + "[" + std::to_string(i) + "]");
        };
        t.toText = [](const void* f) {
            return std::to_string(static_cast<const ResponseList*>(f)->entries.size()) + " responses";
        };
        t.clone = [](void* f, const void* from, const CloneMap& map) {
            auto& list = *static_cast<ResponseList*>(f);
            // Copies the entries but not runDepth or cycleStopped, so a copy made during a run
            // does not start out part-way into a cycle.
            list.entries = static_cast<const ResponseList*>(from)->entries;
            for (ResponseEntry& entry : list.entries) {
                // The copied references still point at the source's objects. Both target and
                // argument go through the map, so that a copied holder acts on its own copies.
                detail::CloneRef(&entry.target, entry.target, map);
                detail::CloneRef(&entry.argument.ref, entry.argument.ref, map);
            }
        };
        t.fromText = detail::NoFromText;
        return t;
    }();
    return type;
}

} // namespace pandal

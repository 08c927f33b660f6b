// The headless driver's script steps.
//
// Sections: step registry; words; targets and fields; built-in steps; running.
#include "platform/driver/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <map>

#include "platform/Asset.h"
#include "platform/AssetDatabase.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal {

// ---- Step registry ------------------------------------------------------------

namespace {
// Built on first use, because step files register from their own static initialisers, whose order
// across files is not fixed; a plain global might not exist yet when the first of them runs.
std::map<std::string, ScriptRunner::Step>& Steps()
{
    static std::map<std::string, ScriptRunner::Step> steps;
    return steps;
}

// The whole word must be a number: "12x" stops strtod early and fails, and the empty word is
// refused apart because there the end matches too. "inf" and "nan" pass, so a caller that needs a
// range must test for it.
bool ParseNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}
} // namespace

// Registering a name again replaces the earlier step. The words RunLine handles itself are tested
// before this table, so a step registered as "set" would not be reached.
void ScriptRunner::Register(const std::string& name, Step step) { Steps()[name] = std::move(step); }

// Like ParseNumber but refuses infinities and NaN, and leaves `out` untouched on failure.
bool ScriptRunner::FiniteNumber(const std::string& word, float& out)
{
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(v))
        return false;
    out = static_cast<float>(v);
    return true;
}

ScriptRunner::ScriptRunner(Engine& runEngine) : engine(runEngine) {}

// Each frame advances by the fixed delta whatever the real time, so a script's frame counts mean
// the same on a slow machine. Stops early once the engine is asked to quit.
void ScriptRunner::StepFrames(int count)
{
    for (int i = 0; i < count && !engine.QuitRequested(); ++i)
        engine.Step(Time::FixedDeltaTime());
}

// ---- Words ----------------------------------------------------------------------

bool ScriptRunner::Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    // Splits at white space outside quotes. The line: set "Shop Door:Label.text" "a\nb" # note,
    // gives three words: set, then Shop Door:Label.text, then a and b with a line break between
    // them.
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // A # starts a comment only where a word would begin; inside a word, as in a#b, it is
        // kept.
        if (i >= line.size() || line[i] == '#')
            break;
        std::string word;
        // Quotes switch on and off within a word and are dropped, so they may cover just a part of
        // it, and a bare pair of quotes gives an empty word rather than none.
        bool quoted = false;
        while (i < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
            char c = line[i++];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && quoted && i < line.size()) {
                // Backslashes count only inside quotes: n becomes a line break and any other
                // character stands for itself, which is how a quote or a backslash is written.
                const char escaped = line[i++];
                word.push_back(escaped == 'n' ? '\n' : escaped);
            } else {
                word.push_back(c);
            }
        }
        if (quoted) {
            error = "unterminated quote";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

// ---- Targets and fields --------------------------------------------------------------

bool ScriptRunner::SplitTarget(const std::string& word, std::string& target, std::string& rest,
                               std::string& error) const
{
    // Object paths may hold dots ("Mrs. Sarkar"); the member starts after the type name.
    size_t searchFrom = 0;
    // In "Room 1.5/Door:Lamp.lit" the search starts at the colon, so the dot in 1.5 is passed over
    // and the split gives "Room 1.5/Door:Lamp" and "lit". An asset word, starting with @, splits
    // at its first dot.
    if (size_t colon = word.find(':'); colon != std::string::npos && word.front() != '@')
        searchFrom = colon;
    size_t dot = word.find('.', searchFrom);
    if (dot == std::string::npos || dot + 1 >= word.size()) {
        error = "expected TARGET.member in '" + word + "'";
        return false;
    }
    target = word.substr(0, dot);
    rest = word.substr(dot + 1);
    return true;
}

// Null comes back both for the word null and for a name that finds nothing; callers compare the
// text with "null" to tell an intended empty reference from a mistyped one.
Tracked* ScriptRunner::ResolveReference(const std::string& text) const
{
    if (text.empty() || text == "null")
        return nullptr;
    if (text.front() == '@')
        return engine.Assets().Find(text.substr(1));
    Scene* scene = engine.CurrentScene();
    if (!scene)
        return nullptr;
    size_t colon = text.rfind(':');
    SceneObject* object = scene->Find(colon == std::string::npos ? text : text.substr(0, colon));
    // A path without a colon names the object itself; with one, the component of that type on it.
    if (!object || colon == std::string::npos)
        return object;
    const TypeInfo* type = TypeRegistry::Find(text.substr(colon + 1));
    return type ? object->FindComponent(*type) : nullptr;
}

// Takes "@asset", "Type" for every such component in the scene, or "path:Type" for one. Success
// means at least one target, so a step cannot pass by having nothing to look at.
bool ScriptRunner::ResolveTargets(const std::string& target, std::vector<Tracked*>& out, std::string& error) const
{
    out.clear();
    if (!target.empty() && target.front() == '@') {
        Asset* asset = engine.Assets().Find(target.substr(1));
        if (!asset) {
            error = "no asset '" + target.substr(1) + "'";
            return false;
        }
        out.push_back(asset);
        return true;
    }
    Scene* scene = engine.CurrentScene();
    if (!scene) {
        error = "no scene is loaded";
        return false;
    }
    size_t colon = target.rfind(':');
    std::string typeName = colon == std::string::npos ? target : target.substr(colon + 1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsComponent()) {
        error = "unknown component type '" + typeName + "'";
        return false;
    }
    if (colon == std::string::npos) {
        for (Component* c : scene->FindComponents(*type))
            out.push_back(c);
        if (out.empty()) {
            error = "no " + typeName + " in the scene";
            return false;
        }
        return true;
    }
    std::string path = target.substr(0, colon);
    SceneObject* object = scene->Find(path);
    if (!object) {
        error = "no object '" + path + "'";
        return false;
    }
    Component* component = object->FindComponent(*type);
    if (!component) {
        error = "no " + typeName + " on '" + path + "'";
        return false;
    }
    out.push_back(component);
    return true;
}

// Walks the path with `object`, on which names are looked up, and `cursor`, the field reached so
// far. In "slots[1].price", slots is found on the start object, [1] moves to its second entry and,
// that entry being a reference, price is looked up on the object it names. The cursor points into
// the live object, so it is to be used at once.
bool ScriptRunner::Follow(Tracked* start, const std::string& path, FieldCursor& out, std::string& error) const
{
    Tracked* object = start;
    FieldCursor cursor;
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            double index = 0;
            if (close == std::string::npos || !ParseNumber(path.substr(i + 1, close - i - 1), index)) {
                error = "bad index in '" + path + "'";
                return false;
            }
            // Comes before count and at are called, as these are used for lists only; it also
            // catches a path that opens with an index, when no field has been reached yet.
            if (!cursor.type || cursor.type->kind != FieldKind::List) {
                error = "'" + path.substr(0, i) + "' is not a list";
                return false;
            }
            size_t n = cursor.type->count(cursor.field);
            // The sign is tested on the double, because converting a negative one to size_t is
            // undefined.
            if (index < 0 || static_cast<size_t>(index) >= n) {
                error = "index " + path.substr(i + 1, close - i - 1) + " is outside '" + path.substr(0, i) +
                        "' (" + std::to_string(n) + " entries)";
                return false;
            }
            cursor.field = cursor.type->at(cursor.field, static_cast<size_t>(index));
            cursor.type = cursor.type->element;
            i = close + 1;
            continue;
        }
        size_t end = path.find_first_of(".[", i);
        std::string name = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? path.size() : end;
        // No type yet means this is the first name, looked up on the start object itself.
        if (cursor.type) {
            // Through a reference to the object it names.
            if (cursor.type->IsRef()) {
                object = cursor.type->deref(cursor.field);
                if (!object) {
                    error = "reference before '" + name + "' is empty";
                    return false;
                }
            } else if (cursor.type->kind == FieldKind::List && name == "count") {
                // A list's length is no stored field, so the cursor carries the number and no
                // address: expect can read it, set refuses it. After a reference, count is looked
                // up as an ordinary field name.
                out = FieldCursor{};
                out.isCount = true;
                out.count = cursor.type->count(cursor.field);
                if (i < path.size())
                    return error = "nothing follows count", false;
                return true;
            } else {
                error = "'" + name + "' follows a field that is not a reference";
                return false;
            }
        }
        const FieldInfo* field = object->GetType().FindField(name);
        if (!field) {
            error = "no field '" + name + "' on " + object->GetType().Name();
            return false;
        }
        cursor.field = field->Get(object);
        cursor.type = field->type;
    }
    // Reached when the path holds nothing but dots, as with "Type..", where the rest after the
    // split is a single dot.
    if (!cursor.type) {
        error = "no field named";
        return false;
    }
    out = cursor;
    return true;
}

// The operation's declared type decides how the word is read. The caller must have made sure that
// there is one, since argType is followed without a test.
bool ScriptRunner::ArgumentFor(const OperationInfo& op, const std::string& text, Argument& out,
                               std::string& error) const
{
    const FieldType& type = *op.argType;
    double number = 0;
    switch (type.kind) {
    case FieldKind::Bool:
        if (text != "true" && text != "false")
            return error = op.name + " takes true or false", false;
        out = Argument::FromBool(text == "true");
        return true;
    case FieldKind::Int:
    case FieldKind::Float:
        if (!ParseNumber(text, number))
            return error = op.name + " takes a number", false;
        out = Argument::FromNumber(number);
        return true;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef: {
        Tracked* target = ResolveReference(text);
        if (!target && text != "null")
            return error = "nothing is named '" + text + "'", false;
        out = Argument::FromRef(target);
        return true;
    }
    default:
        out = Argument::FromText(text);
        return true;
    }
}

// ---- Built-in steps ----------------------------------------------------------------

bool ScriptRunner::DoCall(const std::vector<std::string>& args, std::string& error)
{
    if (args.empty() || args.size() > 2)
        return error = "call TARGET.Operation [ARG]", false;
    std::string target, member;
    std::vector<Tracked*> targets;
    if (!SplitTarget(args[0], target, member, error) || !ResolveTargets(target, targets, error))
        return false;
    // Operation and argument are worked out anew for each target, since targets may differ in
    // type. The calls happen as the loop goes: a failure at the third target leaves the first two
    // called.
    for (Tracked* t : targets) {
        const OperationInfo* op = t->GetType().FindOperation(member);
        if (!op)
            return error = "no operation '" + member + "' on " + t->GetType().Name(), false;
        Argument argument;
        if (args.size() == 2) {
            if (!op->argType)
                return error = member + " takes no argument", false;
            if (!ArgumentFor(*op, args[1], argument, error))
                return false;
        } else if (op->argType) {
            // A missing argument is an error rather than a default value, so the operation is not
            // invoked with an empty one.
            return error = member + " takes " + op->argType->Describe(), false;
        }
        op->Invoke(t, argument);
    }
    return true;
}

bool ScriptRunner::DoSet(const std::vector<std::string>& args, std::string& error)
{
    if (args.size() != 2)
        return error = "set TARGET.field VALUE", false;
    std::string target, path;
    std::vector<Tracked*> targets;
    if (!SplitTarget(args[0], target, path, error) || !ResolveTargets(target, targets, error))
        return false;
    // Written target by target, so an error partway leaves the earlier ones changed.
    for (Tracked* t : targets) {
        FieldCursor cursor;
        if (!Follow(t, path, cursor, error))
            return false;
        if (cursor.isCount)
            return error = "count cannot be set", false;
        if (cursor.type->IsRef()) {
            Tracked* value = ResolveReference(args[1]);
            if (!value && args[1] != "null")
                return error = "nothing is named '" + args[1] + "'", false;
            // The write below goes through RefBase, which knows nothing of the field's own type,
            // so a wrong kind of object must be stopped here. An empty reference fits any type.
            if (value && !value->IsA(cursor.type->refType()))
                return error = "'" + args[1] + "' is not a " + cursor.type->refType().Name(), false;
            *static_cast<RefBase*>(cursor.field) = RefBase(value);
            continue;
        }
        if (!cursor.type->fromText(cursor.field, args[1], error))
            return false;
    }
    return true;
}

// Every target must match; the first that does not ends the step, with the value found in the
// message.
bool ScriptRunner::DoExpect(const std::vector<std::string>& args, std::string& error)
{
    if (args.size() != 2)
        return error = "expect TARGET.field VALUE", false;
    std::string target, path;
    std::vector<Tracked*> targets;
    if (!SplitTarget(args[0], target, path, error) || !ResolveTargets(target, targets, error))
        return false;
    const std::string& expected = args[1];
    for (Tracked* t : targets) {
        FieldCursor cursor;
        if (!Follow(t, path, cursor, error))
            return false;
        std::string found;
        bool same = false;
        double wanted = 0;
        if (cursor.isCount) {
            found = std::to_string(cursor.count);
            same = found == expected;
        } else {
            found = cursor.type->toText(cursor.field);
            // Numbers are compared by value, so 0.50 matches a field of 0.5. The wanted number is
            // narrowed to float first, because 0.1 as a double differs from 0.1 as a float and
            // would not match.
            if (cursor.type->kind == FieldKind::Float && ParseNumber(expected, wanted))
                same = *static_cast<const float*>(cursor.field) == static_cast<float>(wanted);
            else if (cursor.type->kind == FieldKind::Int && ParseNumber(expected, wanted))
                same = *static_cast<const std::int32_t*>(cursor.field) == wanted;
            else
                same = found == expected;
        }
        if (!same)
            return error = "expected " + args[0] + " to be " + expected + ", found " + found, false;
    }
    return true;
}

bool ScriptRunner::DoExpectLog(const std::vector<std::string>& args, std::string& error)
{
    if (args.size() != 1)
        return error = "expect-log \"TEXT\"", false;
    // The cursor counts lines written; the log keeps a window of the latest.
    const auto& lines = Log::Lines();
    // With 250 lines written and 200 kept, the first kept line is number 50; a cursor at 60 starts
    // the search at index 10. A cursor older than the window starts at 0.
    const size_t firstKept = Log::Written() - lines.size();
    const size_t since = logCursor > firstKept ? std::min(logCursor - firstKept, lines.size()) : 0;
    for (size_t i = since; i < lines.size(); ++i) {
        // The whole line must be equal. The cursor then moves past it, so successive steps must
        // find their lines in the order they were logged, and one line cannot satisfy two steps.
        // When nothing matches the cursor stays.
        if (lines[i] == args[0]) {
            logCursor = firstKept + i + 1;
            return true;
        }
    }
    error = "expected a log line \"" + args[0] + "\"";
    // Show what was logged instead: the last few lines since the cursor.
    const size_t shown = 5;
    // The inner min keeps the subtraction from wrapping when fewer than five lines exist. With 12
    // lines and `since` at 10 it takes max(10, 7) = 10, so lines the cursor has passed are not
    // shown.
    const size_t from = std::max(since, lines.size() - std::min(lines.size(), shown));
    if (from == lines.size())
        error += "; nothing was logged since";
    else
        error += "; the last lines since:";
    for (size_t i = from; i < lines.size(); ++i)
        error += " \"" + lines[i] + "\"";
    return false;
}

// ---- Running ---------------------------------------------------------------------

bool ScriptRunner::RunLine(const std::string& line, std::string& error)
{
    std::vector<std::string> words;
    if (!Tokenize(line, words, error))
        return false;
    // Blank lines and lines holding only a comment succeed without taking a frame.
    if (words.empty())
        return true;
    // A copy, because the erase below shifts the words and would change what a reference to the
    // first one sees.
    const std::string step = words.front();
    words.erase(words.begin());
    if (step == "frames") {
        double n = 0;
        // A bound keeps a mistyped count from running for days (and from overflowing).
        constexpr double maxFrames = 100000000.0;
        // The comparison with floor refuses fractions and also NaN, which is unequal to itself;
        // infinity falls to the upper bound. 0 is allowed and steps nothing.
        if (words.size() != 1 || !ParseNumber(words[0], n) || n < 0 || n != std::floor(n) || n > maxFrames)
            return error = "frames N (a whole number up to 100000000)", false;
        StepFrames(static_cast<int>(n));
        return true;
    }
    if (step == "call")
        return DoCall(words, error);
    if (step == "set")
        return DoSet(words, error);
    if (step == "expect")
        return DoExpect(words, error);
    if (step == "expect-log")
        return DoExpectLog(words, error);
    if (step == "quit") {
        // Only sets the flag; Run looks at it before reading the next line.
        quit = true;
        return true;
    }
    auto it = Steps().find(step);
    if (it == Steps().end())
        return error = "unknown step '" + step + "'", false;
    return it->second(*this, words, error);
}

// Stops at the first line that fails and logs it as name:line: error. Reaching the end, the quit
// step and an engine asked to quit all count as success, even if lines are left unread.
bool ScriptRunner::Run(std::istream& script, const std::string& scriptName)
{
    std::string line;
    int number = 0;
    while (!quit && !engine.QuitRequested() && std::getline(script, line)) {
        // Counts blank and comment lines too, so the number in the message is the line's place in
        // the script.
        ++number;
        std::string error;
        if (!RunLine(line, error)) {
            Log::Write(scriptName + ":" + std::to_string(number) + ": " + error);
            return false;
        }
    }
    return true;
}

} // namespace pandal

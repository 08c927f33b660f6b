// Saving and loading a story's state in the JSON the inkjs runtime writes for
// story.state.ToJson(), so a state moves between the two runtimes.
//   Where the state lives   the only code here that knows the runtime's tables
//   Writing                 values, threads, choices, the whole state
//   Reading                 a bounded JSON tree, then values, threads, choices
//   Public API
//
// A state file may be spoilt or hostile: loading checks every field's type,
// resolves every path exactly, bounds every size, and builds the new state
// apart from the story, which it replaces only once everything has been read.
#include "ink/Json.h"
#include "ink/NumberText.h"
#include "ink/StoryImpl.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace ink {

namespace {

// Stamped into inkSaveVersion on writing and also the newest version loading accepts. With
// kOldestSaveVersion below it, a state marked 8, 9 or 10 is read, while 7 or 11 is refused.
constexpr int kSaveVersion = 10;    // the inkjs save format written
constexpr int kOldestSaveVersion = 8;
// Written out as inkFormatVersion. Loading checks that field, if present, for being a whole number
// from 0 up, but does not compare it with this value.
constexpr int kFormatVersion = 21;
// Written twice, as the key inside "flows" and as currentFlowName, and the two must agree because
// loading finds the flow by that name. Loading itself accepts any name that leads to the one flow.
constexpr const char* kDefaultFlow = "DEFAULT_FLOW";
// 4 shifted left by 20 is 4194304 bytes. The limit is applied to the raw text before any of it is
// parsed.
constexpr size_t kMaxStateBytes = size_t(4) << 20;
// Counts every JSON value, with arrays and objects counted as well as what they hold, so [1,2,3]
// costs four. Object keys are not counted.
constexpr size_t kMaxStateNodes = 200000;
// The root is at depth 0 and a value at depth 33 is refused. TreeReader::Read calls itself once
// per level, so this also bounds the stack it uses.
constexpr int kMaxStateDepth = 32;
// Limits the running threads of a flow. The frames in all the threads together have a limit of
// their own, kept by ThreadOf.
constexpr size_t kMaxThreads = 10000;

} // namespace

// Lookups derived from the story's content alone, so one index serves every save and load of that
// story. The string views in it point at text the story owns, so the index must not outlive the
// content or be kept across a change to it.
struct StateIndex {
    std::vector<Container*> countedContainers; // by count slot
    // Every variable name the story's code uses: temporaries keep views of the
    // story's own text, so loaded names are looked up here.
    std::unordered_set<std::string_view> names;
    // The joined name exists nowhere in the story, so these keys own their text. The transparent
    // hash and comparison let a view of the state text be looked up without building a string
    // first.
    std::unordered_map<std::string, ListItemRef, TextHash, std::equal_to<>> listItems; // by "list.item"
    // The value is the list's position in content.lists, the same number that ListItemRef::origin
    // and a list value's originNames hold.
    std::unordered_map<std::string_view, int> lists;        // by name
};

// The parts that need the runtime's insides.
struct Story::Impl::StateJson {
    // The globals and counts apart from the story: loading fills these and swaps them in.
    struct Tables {
        // One entry per global slot, while the two tables below have one per count slot. The sizes
        // must match the story's own tables, because Install moves these over them.
        std::vector<Val> globals;
        std::vector<int> visits;
        std::vector<int> turns; // INT_MIN: never visited
    };

    static const StateIndex& Index(const Impl& s);
    static const std::vector<int>& VisitCounts(const Impl& s) { return s.visits; }
    static const std::vector<int>& TurnIndices(const Impl& s) { return s.turns; } // INT_MIN: never visited
    // The globals as declared, the counts all unvisited.
    static Tables DeclaredTables(const Impl& s);
    // Puts a state read whole in place of the story's own.
    static void Install(Impl& s, FlowState&& state, Tables&& t);
    static void ForEachGlobal(const Impl& s, const std::function<void(const std::string&, const Val&)>& visit);
    static int GlobalSlot(const Impl& s, std::string_view name);
    static void WriteValue(std::string& out, const Impl& s, const Val& v);
    static void WriteValues(std::string& out, const Impl& s, const std::vector<Val>& values);
    static void WriteThread(std::string& out, const Impl& s, const Thread& thread);
    static void WriteFlow(std::string& out, const Impl& s);
    static std::string WriteState(const Impl& s);
    class Reader;
};

// ===================================================================== Where the state lives

// The tables of globals and counts change shape as the runtime is tuned; these
// few functions are all that know them.

const StateIndex& Story::Impl::StateJson::Index(const Impl& s)
{
    // Built on the first save or load and kept on the story, so later calls skip the walk over the
    // content.
    if (s.stateIndex) return *s.stateIndex;
    auto index = std::make_shared<StateIndex>();
    // A slot that no container claims stays null, and WriteCounts passes over it.
    index->countedContainers.assign(size_t(s.content.countSlots), nullptr);
    // A list of containers still to visit takes the place of recursion, so deeply nested content
    // cannot exhaust the call stack. The order of visiting does not matter, since results are
    // filed by slot or by name.
    std::vector<Container*> todo{s.content.root};
    while (!todo.empty()) {
        Container* c = todo.back();
        todo.pop_back();
        if (c->countSlot >= 0 && size_t(c->countSlot) < index->countedContainers.size()) {
            index->countedContainers[size_t(c->countSlot)] = c;
        }
        for (Obj* o : c->content) {
            if (o->kind == ObjKind::Container) todo.push_back(static_cast<Container*>(o));
            // These three kinds of object supply every name in the set. KnownName refuses a
            // temporary whose name none of them mentions.
            if (o->kind == ObjKind::VarAssign || o->kind == ObjKind::VarRef || o->kind == ObjKind::VarPointerLit) {
                index->names.insert(o->Text());
            }
        }
        // A named child with an index of 0 or more is taken to sit in the content as well, where
        // the loop above has already queued it. Queuing it again here would walk its whole subtree
        // twice.
        for (auto& [name, child] : c->named) {
            if (child->index < 0) todo.push_back(child);
        }
    }
    // If the list at position 1 is "colours" and its first item is "red" with value 3, this stores
    // "colours.red" as origin 1, item 0, value 3. Should a name occur twice, emplace keeps the
    // first.
    for (size_t origin = 0; origin < s.content.lists.size(); ++origin) {
        const ListDefinition& def = s.content.lists[origin];
        index->lists.emplace(def.name, int(origin));
        for (size_t item = 0; item < def.items.size(); ++item) {
            index->listItems.emplace(def.name + "." + def.items[item].first, ListItemRef{int(origin), int(item), def.items[item].second});
        }
    }
    // Stored only once complete, so an exception during the walk leaves no half-built index
    // behind.
    s.stateIndex = std::move(index);
    return *s.stateIndex;
}

// The starting point for a load: whatever the state does not mention keeps the value given here.
// The result is a set of copies, so filling it leaves the story alone.
Story::Impl::StateJson::Tables Story::Impl::StateJson::DeclaredTables(const Impl& s)
{
    // The declared values are used only when there is one for each global. Otherwise the current
    // values stand in, so that the table still has an entry for every slot GlobalSlot can name.
    const bool declared = s.declaredGlobals.size() == s.globals.size();
    // Zero means unvisited for visits. Turns need a mark of their own, because 0 is a real turn
    // and loading accepts numbers down to -1; INT_MIN lies outside that range.
    return {declared ? s.declaredGlobals : s.globals, std::vector<int>(s.visits.size(), 0),
            std::vector<int>(s.turns.size(), INT_MIN)};
}

// The one place where loading changes how the story plays. It must be given a state whose pointers
// lead into this story's content and tables of the story's sizes, which is what Reader produces.
void Story::Impl::StateJson::Install(Impl& s, FlowState&& state, Tables&& t)
{
    s.st = std::move(state);
    s.globals = std::move(t.globals);
    s.visits = std::move(t.visits);
    s.turns = std::move(t.turns);
    // What these fields hold was gathered against the state just replaced. Left in place, it would
    // be applied to globals, output and choices it does not describe.
    s.snapshot = false;
    s.journal.clear();
    s.errors.clear();
    s.warnings.clear();
    s.lookaheadChanged.clear();
    s.batchChanged.clear();
    // It takes no arguments and works from the story's own state, so it has to follow the move
    // into s.st above.
    s.RescanMarkers();
    s.choicesCache.clear();
}

// Visits in slot order, which is therefore the order of variablesState in the written text. The
// loop stops at the shorter of the two tables, so a value without a name is not visited.
void Story::Impl::StateJson::ForEachGlobal(const Impl& s, const std::function<void(const std::string&, const Val&)>& visit)
{
    for (size_t i = 0; i < s.globals.size() && i < s.globalNames.size(); ++i) visit(s.globalNames[i], s.globals[i]);
}

// -1 when the story declares no such global.
int Story::Impl::StateJson::GlobalSlot(const Impl& s, std::string_view name) { return s.GlobalId(name); }

static int CountSlot(const Container* c) { return c->countSlot; }

// A thread's frames, bottom first. The call stack shares frames between copies,
// so a copy is taken apart rather than the original walked.
static std::vector<Element> Frames(const Thread& thread)
{
    // Sized first so that it can be filled from the end, since a call stack gives up its top frame
    // first.
    std::vector<Element> frames(thread.callstack.size());
    CallStack copy = thread.callstack;
    // The test compares before it decrements, which lets an unsigned counter reach 0 and stop.
    // With three frames i takes the values 2, 1 and 0, so the top frame lands last.
    for (size_t i = frames.size(); i-- > 0;) {
        frames[i] = copy.back();
        copy.pop_back();
    }
    return frames;
}

// ===================================================================== Writing
// Text inside quotes, after an optional prefix such as the "^" of a string value.
static void WriteString(std::string& out, std::string_view text, std::string_view prefix = {})
{
    out += '"';
    // The prefix goes in as it stands, without escaping, so it must not contain quotes,
    // backslashes or control characters.
    out += prefix;
    for (char ch : text) {
        // Plain char may be signed, and then the bytes of non-ASCII UTF-8 text would be negative,
        // pass the test for being below 0x20 and index kHex out of range.
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            static const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

static void WriteKey(std::string& out, std::string_view key)
{
    WriteString(out, key);
    out += ':';
}

// Whole floats keep a point so they load as floats again; inkjs reads them as numbers all the same.
static void WriteNumber(std::string& out, double value, bool isFloat)
{
    if (std::isnan(value)) {
        out += "null"; // JSON cannot spell it, and loading refuses it
        return;
    }
    if (std::isinf(value)) {
        // JSON has no infinity either, but this number is too large for a double, so a JavaScript
        // parser reads it back as Infinity.
        out += value > 0 ? "1e999" : "-1e999";
        return;
    }
    std::string text = NumberToText(value);
    out += text;
    // A float 3 comes out as 3.0, while 2.5 and 1e+21 already carry the mark. The tree reader
    // notes a point or an exponent in Node::flag, and ValueOf chooses between Float and Int by
    // that flag.
    if (isFloat && text.find_first_of(".e") == std::string::npos) out += ".0";
}

// Whole numbers as JavaScript writes them: in full below 1e21, beyond that with
// an exponent (and so they load as floats, in inkjs too).
static void WriteWhole(std::string& out, double value) { WriteNumber(out, std::trunc(value), false); }

// {"key":"text"}, the shape of divert targets, variable pointers and tags.
static void WriteTextObject(std::string& out, std::string_view key, std::string_view text)
{
    out += '{';
    WriteKey(out, key);
    WriteString(out, text);
    out += '}';
}

// ValueOf reads these spellings back, so a change to how strings, markers, diverts or lists are
// spelt here needs the matching change there.
void Story::Impl::StateJson::WriteValue(std::string& out, const Impl& s, const Val& v)
{
    switch (v.t) {
    case Val::T::Null: out += "null"; break;
    case Val::T::Int: WriteWhole(out, v.num); break;
    case Val::T::Float: WriteNumber(out, v.num, true); break;
    case Val::T::Bool: out += v.num != 0 ? "true" : "false"; break;
    case Val::T::Str:
        // A newline goes out without the "^" other strings carry, and ValueOf has a test of its
        // own for that bare form.
        if (v.IsNewline()) out += "\"\\n\"";
        else WriteString(out, v.s, "^");
        break;
    case Val::T::Divert: WriteTextObject(out, "^->", v.s); break;
    case Val::T::VarPtr:
        WriteTextObject(out, "^var", v.s);
        // WriteTextObject has already closed the object, so the context goes in just before its
        // last character: {"^var":"x"} becomes {"^var":"x","ci":0}.
        out.insert(out.size() - 1, ",\"ci\":" + std::to_string(v.ctx));
        break;
    case Val::T::List: {
        // A list holding red, with value 3, of the list colours is written as
        // {"list":{"colours.red":3},"origins":["colours"]}.
        out += "{\"list\":{";
        bool first = true;
        for (const ListItemRef& item : v.list->items) {
            if (!first) out += ',';
            first = false;
            // Origin and item are used as positions without a check, so a list value must hold
            // references into this story's own lists. ListOf keeps to that by copying its
            // references from the index.
            const ListDefinition& def = s.content.lists[size_t(item.origin)];
            WriteString(out, def.name + "." + def.items[size_t(item.item)].first);
            out += ':' + std::to_string(item.value);
        }
        out += '}';
        // The names in origins are kept as list positions in memory and spelt out only here. When
        // there are none the field is left out, and ListOf accepts its absence.
        if (!v.list->originNames.empty()) {
            out += ",\"origins\":[";
            for (size_t i = 0; i < v.list->originNames.size(); ++i) {
                if (i) out += ',';
                WriteString(out, s.content.lists[size_t(v.list->originNames[i])].name);
            }
            out += ']';
        }
        out += '}';
        break;
    }
    case Val::T::Void: out += "\"void\""; break;
    case Val::T::Tag: WriteTextObject(out, "#", v.s); break;
    case Val::T::Glue: out += "\"<>\""; break;
    case Val::T::BeginString: out += "\"str\""; break;
    case Val::T::BeginTag: out += "\"#\""; break;
    case Val::T::EndTag: out += "\"/#\""; break;
    }
}

void Story::Impl::StateJson::WriteValues(std::string& out, const Impl& s, const std::vector<Val>& values)
{
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        WriteValue(out, s, values[i]);
    }
    out += ']';
}

// The path of the object a pointer points at, as the reference names content.
static std::string ObjectPath(const Pointer& p)
{
    // A negative position stands for the container itself. The container pointer is followed
    // without a check, so a caller whose pointer may be null has to test IsNull first.
    if (p.i < 0 || p.c->content.empty()) return p.c->Path();
    // A child that is a container gives its own path, which may end in a name where the position
    // would give only a number.
    if (size_t(p.i) < p.c->content.size() && p.c->content[size_t(p.i)]->kind == ObjKind::Container) {
        return static_cast<const Container*>(p.c->content[size_t(p.i)])->Path();
    }
    const std::string& head = p.c->Path();
    // The root's path is empty, so position 3 in the root is "3" and not ".3".
    return head.empty() ? std::to_string(p.i) : head + "." + std::to_string(p.i);
}

void Story::Impl::StateJson::WriteThread(std::string& out, const Impl& s, const Thread& thread)
{
    out += "{\"callstack\":[";
    std::vector<Element> frames = Frames(thread);
    for (size_t i = 0; i < frames.size(); ++i) {
        const Element& e = frames[i];
        if (i) out += ',';
        out += '{';
        // A frame with a null pointer gets neither field, and FrameOf takes a missing cPath to
        // mean just that. The comma comes last here because "exp" follows in either case.
        if (!e.ptr.IsNull()) {
            WriteKey(out, "cPath");
            WriteString(out, e.ptr.c->Path());
            out += ",\"idx\":" + std::to_string(e.ptr.i) + ',';
        }
        out += "\"exp\":";
        out += e.inExpressionEvaluation ? "true" : "false";
        // Written as the bare number of the enum, so renumbering PushPop would change the meaning
        // of states already saved. FrameOf accepts 0 and 1.
        out += ",\"type\":" + std::to_string(int(e.type));
        if (!e.temps.empty()) {
            out += ",\"temp\":{";
            for (size_t k = 0; k < e.temps.size(); ++k) {
                if (k) out += ',';
                WriteKey(out, e.temps[k].first);
                WriteValue(out, s, e.temps[k].second);
            }
            out += '}';
        }
        out += '}';
    }
    out += "],\"threadIndex\":" + std::to_string(thread.threadIndex);
    if (!thread.previousPointer.IsNull()) {
        out += ',';
        WriteKey(out, "previousContentObject");
        WriteString(out, ObjectPath(thread.previousPointer));
    }
    out += '}';
}

// Writes the running threads, then the output, then the threads that only choices still hold, and
// last the choices. The choices refer to threads by index, and FlowOf depends on finding each
// index in one of the two groups.
void Story::Impl::StateJson::WriteFlow(std::string& out, const Impl& s)
{
    const FlowState& st = s.st;
    out += "{\"callstack\":{\"threads\":[";
    for (size_t i = 0; i < st.threads.size(); ++i) {
        if (i) out += ',';
        WriteThread(out, s, st.threads[i]);
    }
    out += "],\"threadCounter\":" + std::to_string(st.threadCounter) + "},\"outputStream\":";
    WriteValues(out, s, st.output);
    // A choice's thread is written apart only when no running thread has its index.
    out += ",\"choiceThreads\":{";
    bool first = true;
    // Several choices may share a thread, and an object must not repeat a key. With threads 0 and
    // 2 running and choices on threads 2, 5 and 5, only one entry is written, under "5".
    std::unordered_set<int> running, written;
    for (const Thread& t : st.threads) running.insert(t.threadIndex);
    for (const ChoiceRecord& c : st.choices) {
        int index = c.thread->threadIndex;
        if (running.count(index) || !written.insert(index).second) continue;
        if (!first) out += ',';
        first = false;
        WriteKey(out, std::to_string(index));
        WriteThread(out, s, *c.thread);
    }
    out += "},\"currentChoices\":[";
    // Visible choices are numbered without gaps, as if the invisible ones were absent, while an
    // invisible one gives its place in the whole list. Visible, invisible, visible therefore
    // yields 0, 1, 1.
    int visible = 0;
    for (size_t i = 0; i < st.choices.size(); ++i) {
        const ChoiceRecord& c = st.choices[i];
        if (i) out += ',';
        out += '{';
        WriteKey(out, "text");
        WriteString(out, c.text);
        out += ",\"index\":" + std::to_string(c.invisibleDefault ? int(i) : visible++);
        // The choice's thread was forked while standing on its choice point.
        const Pointer& source = c.thread->callstack.back().ptr;
        if (!source.IsNull()) {
            out += ',';
            WriteKey(out, "originalChoicePath");
            WriteString(out, ObjectPath(source));
        }
        out += ",\"originalThreadIndex\":" + std::to_string(c.thread->threadIndex) + ',';
        WriteKey(out, "targetPath");
        // A target at a position inside a container is spelt from the pointer, so the position is
        // not lost. Otherwise the path recorded with the choice is used.
        WriteString(out, c.target.i >= 0 ? ObjectPath(c.target) : c.targetPath);
        out += ",\"isInvisibleDefault\":";
        out += c.invisibleDefault ? "true" : "false";
        if (!c.tags.empty()) {
            out += ",\"tags\":[";
            for (size_t k = 0; k < c.tags.size(); ++k) {
                if (k) out += ',';
                WriteString(out, c.tags[k]);
            }
            out += ']';
        }
        out += '}';
    }
    out += "]}";
}

// The argument none is the value that means unvisited, 0 for visits and INT_MIN for turns, and
// slots holding it are left out. Loading starts from tables full of those same values, so what is
// missing here comes back unchanged.
static void WriteCounts(std::string& out, const StateIndex& index, const std::vector<int>& counts, int none)
{
    out += '{';
    bool first = true;
    for (size_t slot = 0; slot < counts.size() && slot < index.countedContainers.size(); ++slot) {
        if (counts[slot] == none || !index.countedContainers[slot]) continue;
        if (!first) out += ',';
        first = false;
        WriteKey(out, index.countedContainers[slot]->Path());
        out += std::to_string(counts[slot]);
    }
    out += '}';
}

// Puts the one flow first and then the parts shared by the whole story. The evaluation stack and
// the diverted pointer live in FlowState in memory but belong at the top level of the JSON, so
// they are written here and not by WriteFlow.
std::string Story::Impl::StateJson::WriteState(const Impl& s)
{
    const StateIndex& index = Index(s);
    std::string out;
    out.reserve(4096);
    out += "{\"flows\":{";
    WriteKey(out, kDefaultFlow);
    WriteFlow(out, s);
    out += "},";
    WriteKey(out, "currentFlowName");
    WriteString(out, kDefaultFlow);
    out += ",\"variablesState\":{";
    bool first = true;
    // Every global is written, even one that still has its declared value, so a saved state does
    // not lean on the declarations when it is read.
    ForEachGlobal(s, [&](const std::string& name, const Val& value) {
        if (!first) out += ',';
        first = false;
        WriteKey(out, name);
        WriteValue(out, s, value);
    });
    out += "},\"evalStack\":";
    WriteValues(out, s, s.st.evalStack);
    if (!s.st.divertedPointer.IsNull()) {
        out += ',';
        WriteKey(out, "currentDivertTarget");
        WriteString(out, ObjectPath(s.st.divertedPointer));
    }
    out += ",\"visitCounts\":";
    WriteCounts(out, index, VisitCounts(s), 0);
    out += ",\"turnIndices\":";
    WriteCounts(out, index, TurnIndices(s), INT_MIN);
    out += ",\"turnIdx\":" + std::to_string(s.st.turnIndex) + ",\"storySeed\":";
    WriteWhole(out, s.st.storySeed);
    out += ",\"previousRandom\":";
    WriteWhole(out, s.st.previousRandom);
    out += ",\"inkSaveVersion\":" + std::to_string(kSaveVersion) + ",\"inkFormatVersion\":" + std::to_string(kFormatVersion) + '}';
    return out;
}

// ===================================================================== Reading
namespace {

// A JSON tree with bounded depth and size; strings view the state text or the
// reader's decoded storage, which outlive the tree.
struct Node {
    enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };
    // Null is the default, and the reader relies on that: it sets no type when it meets the word
    // null.
    Type type = Type::Null;
    bool flag = false; // Bool: the value; Number: written with a point or an exponent
    double number = 0;
    std::string_view text;
    // For an object, items[i] is the value of keys[i], so both must grow together. For an array,
    // keys stays empty.
    std::vector<Node> items;            // Array elements, Object values
    std::vector<std::string_view> keys; // Object keys, beside their values

    // Searches from the front, so the first of two equal keys is the one found. On anything but an
    // object there are no keys and the result is null.
    const Node* Get(std::string_view key) const
    {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return &items[i];
        }
        return nullptr;
    }
};

static const char* TypeWord(Node::Type t)
{
    switch (t) {
    case Node::Type::Null: return "null";
    case Node::Type::Bool: return "a boolean";
    case Node::Type::Number: return "a number";
    case Node::Type::String: return "a string";
    case Node::Type::Array: return "an array";
    case Node::Type::Object: return "an object";
    }
    return "?";
}

// Where in the state a field is, for messages; a chain on the stack, spelt out only on a refusal.
struct Where {
    // Points at a Where in some caller's frame, so one of these must not be kept after the call it
    // was made for. A chained temporary such as at.Field("tags").At(i) lasts until the end of its
    // full expression, which is long enough for Refuse.
    const Where* parent = nullptr;
    std::string_view key; // empty: an array position
    size_t index = 0;

    Where Field(std::string_view k) const { return {this, k, 0}; }
    Where At(size_t i) const { return {this, {}, i}; }
    std::string Text() const
    {
        // Links run from the innermost field outwards, so they are collected and then read
        // backwards. The topmost Where has no parent and adds nothing. Field "flows", field "A",
        // field "currentChoices" and position 2 give "flows.A.currentChoices[2]".
        std::vector<const Where*> chain;
        for (const Where* w = this; w && w->parent; w = w->parent) chain.push_back(w);
        std::string out;
        for (size_t i = chain.size(); i-- > 0;) {
            if (!chain[i]->key.empty()) {
                if (!out.empty()) out += '.';
                out += chain[i]->key;
            } else {
                out += '[' + std::to_string(chain[i]->index) + ']';
            }
        }
        return out.empty() ? "the state" : out;
    }
};

// Being marked noreturn lets functions such as PointerAt end in a refusal without returning a
// value. The exception leaves LoadStateJson before Install is reached.
[[noreturn]] static void Refuse(const Where& at, const std::string& why)
{
    throw StoryError("bad story state: " + at.Text() + ": " + why);
}

// Builds the tree by recursive descent. An error is recorded in the json::Reader and the calls
// unwind by returning false, after which ReadAll turns it into one exception. The tree may hold
// views of text this reader decoded, so the reader must live as long as the tree.
class TreeReader {
public:
    explicit TreeReader(std::string_view text) : in(text) {}

    Node ReadAll()
    {
        Node root;
        Read(root, 0);
        // A complete value followed by anything more is refused, so two states run together do not
        // load as the first of them.
        if (!in.Failed() && !in.AtEnd()) in.Fail("text after the state");
        if (in.Failed()) throw StoryError("bad story state: " + in.Error());
        return root;
    }

private:
    bool Read(Node& node, int depth)
    {
        // Both limits are tested before the value is read, so a text that breaks them is given up
        // at that point and not after the tree has been built.
        if (depth > kMaxStateDepth) {
            in.Fail("nesting too deep");
            return false;
        }
        if (++nodes > kMaxStateNodes) {
            in.Fail("too many values");
            return false;
        }
        char c = in.Peek();
        switch (c) {
        case '"': node.type = Node::Type::String; return in.ReadString(node.text);
        case 't': node.type = Node::Type::Bool; node.flag = true; return in.ReadWord("true");
        case 'f': node.type = Node::Type::Bool; return in.ReadWord("false");
        case 'n': return in.ReadWord("null");
        case '[':
        case '{': {
            bool isObject = c == '{';
            char close = isObject ? '}' : ']';
            node.type = isObject ? Node::Type::Object : Node::Type::Array;
            in.Consume(c);
            // An empty array or object ends here. Past this point another value has to follow each
            // comma, so a trailing comma is not accepted.
            if (in.Consume(close)) return true;
            for (;;) {
                if (isObject) {
                    std::string_view key;
                    if (!in.ReadString(key)) return false;
                    if (!in.Consume(':')) {
                        in.Fail("expected ':'");
                        return false;
                    }
                    node.keys.push_back(key);
                }
                // The child is added first and then filled in place, which saves moving a finished
                // subtree. The reference stays valid because the nested call adds only to the
                // child's own vectors, not to this one.
                node.items.emplace_back();
                if (!Read(node.items.back(), depth + 1)) return false;
                if (in.Consume(',')) continue;
                if (in.Consume(close)) return true;
                in.Fail("expected ',' or a closing bracket");
                return false;
            }
        }
        case 0: in.Fail("unexpected end of the state"); return false;
        default: node.type = Node::Type::Number; return in.ReadNumber(node.number, node.flag);
        }
    }

    json::Reader in;
    size_t nodes = 0;
};

} // namespace

// A missing field is reported at its parent and one of the wrong type at the field itself. The
// reference returned points into the tree.
static const Node& Need(const Node& parent, std::string_view key, Node::Type type, const Where& at)
{
    const Node* n = parent.Get(key);
    if (!n) Refuse(at, std::string("no '") + std::string(key) + "'");
    if (n->type != type) Refuse(at.Field(key), std::string("should be ") + TypeWord(type) + ", is " + TypeWord(n->type));
    return *n;
}

// Absence gives null, but a field that is present with the wrong type is still refused, and an
// explicit JSON null counts as the wrong type.
static const Node* Optional(const Node& parent, std::string_view key, Node::Type type, const Where& at)
{
    const Node* n = parent.Get(key);
    if (n && n->type != type) Refuse(at.Field(key), std::string("should be ") + TypeWord(type) + ", is " + TypeWord(n->type));
    return n;
}

static int IntOf(const Node& n, const Where& at, long long lowest, long long highest)
{
    if (n.type != Node::Type::Number) Refuse(at, std::string("should be a number, is ") + TypeWord(n.type));
    // The range test is written as a negation so that NaN, for which every comparison is false, is
    // refused too. 2.0 passes as 2, since how the number was spelt is not looked at. The limits
    // given must fit an int, or the cast below would not be defined.
    if (!(n.number >= double(lowest) && n.number <= double(highest)) || n.number != std::floor(n.number)) {
        Refuse(at, "should be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return int(n.number);
}

static int NeedInt(const Node& parent, std::string_view key, const Where& at, long long lowest, long long highest)
{
    const Node* n = parent.Get(key);
    if (!n) Refuse(at, std::string("no '") + std::string(key) + "'");
    return IntOf(*n, at.Field(key), lowest, highest);
}

static double NeedWhole(const Node& parent, std::string_view key, const Where& at)
{
    const Node* n = parent.Get(key);
    if (!n) Refuse(at, std::string("no '") + std::string(key) + "'");
    // The bound is 2 to the power 53, below which a double holds each whole number exactly. NaN
    // and infinity fail the same comparison.
    if (n->type != Node::Type::Number || !(std::fabs(n->number) < 9007199254740992.0) || n->number != std::floor(n->number)) {
        Refuse(at.Field(key), "should be a whole number");
    }
    return n->number;
}

static void CheckCount(size_t count, size_t most, const Where& at)
{
    if (count > most) Refuse(at, "more than " + std::to_string(most) + " entries");
}

// Turns the tree into a FlowState and Tables of its own, taking names, paths and lists from the
// story but leaving its play state alone. The frame total and the thread map build up as it goes,
// so each load needs a fresh Reader.
class Story::Impl::StateJson::Reader {
public:
    // The index is held by reference and belongs to the story, which must therefore outlive the
    // reader.
    explicit Reader(Impl& story) : s(story), index(Index(story)) {}

    // The story's content an absolute path names, exactly: "knot.0.c-1", or a
    // position in a container, "knot.0.3".
    Pointer PointerAt(std::string_view path, const Where& at)
    {
        bool approximate = false;
        // The whole path is tried as a container first. The approximate flag reports that only
        // part of it could be followed, and such a near match is not accepted.
        Container* c = s.ResolveContainerPath(s.content.root, path, false, approximate);
        if (!approximate) return {c, -1};
        // Splits off the last part, which may be a position and not a name: "knot.0.3" gives the
        // head "knot.0" and the tail "3".
        size_t dot = path.rfind('.');
        std::string_view head = dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
        std::string_view tail = dot == std::string_view::npos ? path : path.substr(dot + 1);
        int position = 0;
        auto parsed = std::from_chars(tail.data(), tail.data() + tail.size(), position);
        // The number must use up the entire tail, so "3x" is no position, and nine characters at
        // most keep it within an int.
        if (!tail.empty() && tail.size() <= 9 && parsed.ec == std::errc() && parsed.ptr == tail.data() + tail.size()) {
            Container* parent = head.empty() ? s.content.root : s.ResolveContainerPath(s.content.root, head, false, approximate);
            if (!approximate && position >= 0 && size_t(position) < parent->content.size()) return {parent, position};
        }
        Refuse(at, "no content at '" + std::string(path) + "' in this story");
    }

    Container* ContainerAt(std::string_view path, const Where& at)
    {
        Pointer p = PointerAt(path, at);
        // A path may reach a container by its position in the parent, and that is accepted as
        // well. A position holding text or a command is refused.
        if (p.i >= 0) {
            Obj* o = p.Resolve();
            if (!o || o->kind != ObjKind::Container) Refuse(at, "'" + std::string(path) + "' is not a container");
            return static_cast<Container*>(o);
        }
        return p.c;
    }

    // Returns the view held by the index and not the one passed in. Frames keep these views, and
    // the state text may be gone once loading ends, while the story's text remains.
    std::string_view KnownName(std::string_view name, const Where& at)
    {
        auto it = index.names.find(name);
        if (it == index.names.end()) Refuse(at, "the story has no variable '" + std::string(name) + "'");
        return *it;
    }

    // The length is tested before the text is copied. The value gets its own string, so it does
    // not depend on the state text.
    static Val Text(Val::T t, std::string_view text, const Where& at)
    {
        if (text.size() > kMaxStringLength) Refuse(at, "text too long");
        Val v;
        v.t = t;
        v.SetText(std::string(text));
        return v;
    }

    // A value; markers of the output stream and the evaluation stack only when markers is set.
    Val ValueOf(const Node& n, const Where& at, bool markers)
    {
        switch (n.type) {
        case Node::Type::Bool: return Val::Bool(n.flag);
        case Node::Type::Number:
            // The spelling decides the type: 3.0 becomes a Float and 3 an Int.
            if (n.flag) return Val::Float(n.number);
            // Whole numbers as large as a double holds: both runtimes print and count with them.
            if (!std::isfinite(n.number)) Refuse(at, "not a number");
            return Val::Int(n.number);
        case Node::Type::String: {
            std::string_view t = n.text;
            // The prefix keeps text apart from markers: "^void" is the four-letter text, while
            // "void" is the marker for no result.
            if (!t.empty() && t[0] == '^') return Text(Val::T::Str, t.substr(1), at);
            if (t == "\n") return Val::View(Val::T::Str, "\n");
            // A function that returns nothing leaves void, which a variable can hold.
            if (t == "void") return Val::Marker(Val::T::Void);
            // Variables and temporaries are read with markers off, so glue or an opened string
            // cannot end up stored in one.
            if (markers) {
                if (t == "<>") return Val::Marker(Val::T::Glue);
                if (t == "str") return Val::Marker(Val::T::BeginString);
                if (t == "#") return Val::Marker(Val::T::BeginTag);
                if (t == "/#") return Val::Marker(Val::T::EndTag);
            }
            Refuse(at, "'" + std::string(t) + "' is not a value here");
        }
        case Node::Type::Object: {
            if (const Node* d = Optional(n, "^->", Node::Type::String, at)) {
                // Called only for its refusal, since the value keeps the path as text. A divert to
                // a place this story lacks is thus caught on loading and not when it is followed.
                ContainerAt(d->text, at.Field("^->"));
                return Text(Val::T::Divert, d->text, at);
            }
            if (const Node* name = Optional(n, "^var", Node::Type::String, at)) {
                Val v = Text(Val::T::VarPtr, name->text, at);
                v.ctx = NeedInt(n, "ci", at, -1, long(kMaxStackDepth));
                // Context 0 means a global, which must be declared. With any other context the
                // name only has to occur somewhere in the story's code, as no frame is consulted
                // here.
                if (v.ctx == 0 ? GlobalSlot(s, name->text) < 0 : !index.names.count(name->text)) {
                    Refuse(at.Field("^var"), "the story has no variable '" + std::string(name->text) + "'");
                }
                return v;
            }
            if (const Node* items = Optional(n, "list", Node::Type::Object, at)) return ListOf(n, *items, at);
            // A tag where markers are not allowed passes through the inner test and ends in the
            // refusal below.
            if (const Node* tag = Optional(n, "#", Node::Type::String, at)) {
                if (markers) return Text(Val::T::Tag, tag->text, at);
            }
            Refuse(at, "not a value");
        }
        default: Refuse(at, std::string(TypeWord(n.type)) + " is not a value");
        }
    }

    Val ListOf(const Node& n, const Node& items, const Where& at)
    {
        InkList list;
        Where itemsAt = at.Field("list");
        // Repeats are refused below, so a list that is valid cannot have more entries than the
        // story has items.
        CheckCount(items.keys.size(), index.listItems.size(), itemsAt);
        std::unordered_set<std::string_view> seen;
        for (size_t i = 0; i < items.keys.size(); ++i) {
            std::string_view key = items.keys[i];
            Where itemAt = itemsAt.Field(key);
            auto found = index.listItems.find(key);
            if (found == index.listItems.end()) Refuse(itemAt, "the story has no such list item");
            // The tree keeps both entries when a key is repeated, so the check has to be made
            // here.
            if (!seen.insert(key).second) Refuse(itemAt, "given twice");
            const ListItemRef& item = found->second;
            // The saved value must equal the story's own. If the story gives red the value 3, a
            // state saying 4 is refused, which catches a state saved from a story whose lists were
            // numbered differently.
            if (IntOf(items.items[i], itemAt, INT_MIN, INT_MAX) != item.value) {
                Refuse(itemAt, "the story gives this item the value " + std::to_string(item.value));
            }
            list.items.push_back(item);
        }
        if (const Node* origins = Optional(n, "origins", Node::Type::Array, at)) {
            Where originsAt = at.Field("origins");
            CheckCount(origins->items.size(), kMaxOutputPieces, originsAt);
            for (size_t i = 0; i < origins->items.size(); ++i) {
                const Node& name = origins->items[i];
                Where originAt = originsAt.At(i);
                if (name.type != Node::Type::String) Refuse(originAt, "should be a list's name");
                auto origin = index.lists.find(name.text);
                if (origin == index.lists.end()) Refuse(originAt, "the story has no list '" + std::string(name.text) + "'");
                list.originNames.push_back(origin->second);
            }
        }
        return Val::ListOf(std::move(list));
    }

    // Serves the output stream and the evaluation stack, the two places where markers belong, and
    // so passes true for them.
    std::vector<Val> Values(const Node& array, const Where& at, size_t most)
    {
        CheckCount(array.items.size(), most, at);
        std::vector<Val> values;
        values.reserve(array.items.size());
        for (size_t i = 0; i < array.items.size(); ++i) values.push_back(ValueOf(array.items[i], at.At(i), true));
        return values;
    }

    Thread ThreadOf(const Node& n, const Where& at)
    {
        if (n.type != Node::Type::Object) Refuse(at, "should be an object");
        Thread thread;
        thread.threadIndex = NeedInt(n, "threadIndex", at, 0, INT_MAX);
        const Node& frames = Need(n, "callstack", Node::Type::Array, at);
        Where framesAt = at.Field("callstack");
        if (frames.items.empty()) Refuse(framesAt, "a thread needs at least one frame");
        CheckCount(frames.items.size(), kMaxStackDepth, framesAt);
        // The total runs over every thread this reader has read, including those from
        // choiceThreads, so many threads that are each within the limit cannot add up to an
        // excessive state.
        elements += frames.items.size();
        if (elements > kMaxThreadElements) Refuse(framesAt, "too many frames over all threads");
        // The array is bottom frame first, as Frames laid it out, so pushing in order puts the
        // last entry on top.
        for (size_t i = 0; i < frames.items.size(); ++i) thread.callstack.push_back(FrameOf(frames.items[i], framesAt.At(i)));
        if (const Node* previous = Optional(n, "previousContentObject", Node::Type::String, at)) {
            thread.previousPointer = PointerAt(previous->text, at.Field("previousContentObject"));
        }
        return thread;
    }

    Element FrameOf(const Node& n, const Where& at)
    {
        if (n.type != Node::Type::Object) Refuse(at, "should be an object");
        Element e;
        if (const Node* path = Optional(n, "cPath", Node::Type::String, at)) {
            Container* c = ContainerAt(path->text, at.Field("cPath"));
            // The container's size is itself allowed, meaning a position just past the last item,
            // and -1 means the container itself. In a container of four items, idx may run from -1
            // to 4. Without a cPath the pointer stays null and idx is not looked at.
            int position = NeedInt(n, "idx", at, -1, long(c->content.size()));
            e.ptr = {c, position};
        }
        e.inExpressionEvaluation = Need(n, "exp", Node::Type::Bool, at).flag;
        // Frames of a function called by the game exist only while it runs, never between lines.
        e.type = PushPop(NeedInt(n, "type", at, 0, 1));
        if (const Node* temps = Optional(n, "temp", Node::Type::Object, at)) {
            Where tempsAt = at.Field("temp");
            // No more than the story has names, so the check for repeats stays cheap.
            CheckCount(temps->keys.size(), index.names.size(), tempsAt);
            for (size_t i = 0; i < temps->keys.size(); ++i) {
                Where tempAt = tempsAt.Field(temps->keys[i]);
                std::string_view name = KnownName(temps->keys[i], tempAt);
                if (e.Temp(name)) Refuse(tempAt, "given twice");
                // The name stored is the story's view returned by KnownName, not the key from the
                // state text.
                e.temps.emplace_back(name, ValueOf(temps->items[i], tempAt, false));
            }
        }
        return e;
    }

    // Needs the flow's running threads already read, because it looks for the choice's thread
    // there before turning to choiceThreads.
    ChoiceRecord ChoiceOf(const Node& n, const Where& at, const FlowState& flow, const Node* choiceThreads, const Where& flowAt)
    {
        if (n.type != Node::Type::Object) Refuse(at, "should be an object");
        ChoiceRecord c;
        c.text = Need(n, "text", Node::Type::String, at).text;
        if (c.text.size() > kMaxStringLength) Refuse(at.Field("text"), "text too long");
        const Node& target = Need(n, "targetPath", Node::Type::String, at);
        c.target = PointerAt(target.text, at.Field("targetPath"));
        // Taken from the story's content and not from the saved text. When the target is a
        // position that holds a container, that container's own path replaces its parent's.
        c.targetPath = c.target.c->Path();
        if (c.target.i >= 0) {
            Obj* o = c.target.Resolve();
            if (o && o->kind == ObjKind::Container) c.targetPath = static_cast<Container*>(o)->Path();
        }
        if (const Node* invisible = Optional(n, "isInvisibleDefault", Node::Type::Bool, at)) c.invisibleDefault = invisible->flag;
        // Both are the reference's record of where the choice came from; neither steers the play.
        Optional(n, "originalChoicePath", Node::Type::String, at);
        // Checked for its form and then dropped, as FlowOf numbers the choices by their place in
        // the array.
        if (const Node* position = n.Get("index")) IntOf(*position, at.Field("index"), 0, INT_MAX);
        if (const Node* tags = Optional(n, "tags", Node::Type::Array, at)) {
            CheckCount(tags->items.size(), kMaxOutputPieces, at.Field("tags"));
            for (size_t i = 0; i < tags->items.size(); ++i) {
                if (tags->items[i].type != Node::Type::String) Refuse(at.Field("tags").At(i), "should be a string");
                c.tags.emplace_back(tags->items[i].text);
            }
        }
        int threadIndex = NeedInt(n, "originalThreadIndex", at, 0, INT_MAX);
        // A running thread of that index, the last if there are several, as the reference finds it.
        auto running = runningThreads.find(threadIndex);
        // The choice gets a Thread object of its own, copied from the running one.
        if (running != runningThreads.end()) c.thread = std::make_shared<const Thread>(flow.threads[running->second]);
        if (!c.thread) {
            const std::string key = std::to_string(threadIndex);
            // The keys of choiceThreads are thread indexes in decimal, so thread 5 is looked up as
            // "5". Two choices naming the same entry each read it anew, and its frames count
            // towards the total both times.
            const Node* saved = choiceThreads ? choiceThreads->Get(key) : nullptr;
            if (!saved) Refuse(at.Field("originalThreadIndex"), "no thread " + key + " in the flow");
            Where threadsAt = flowAt.Field("choiceThreads");
            Where threadAt = threadsAt.Field(key);
            Thread thread = ThreadOf(*saved, threadAt);
            if (thread.threadIndex != threadIndex) Refuse(threadAt, "the thread's index is not its key");
            c.thread = std::make_shared<const Thread>(std::move(thread));
        }
        return c;
    }

    // The order matters: the threads and their map come first because ChoiceOf searches them, and
    // the choices come last.
    FlowState FlowOf(const Node& n, const Where& at)
    {
        if (n.type != Node::Type::Object) Refuse(at, "should be an object");
        FlowState flow;
        const Node& callstack = Need(n, "callstack", Node::Type::Object, at);
        Where callstackAt = at.Field("callstack");
        const Node& threads = Need(callstack, "threads", Node::Type::Array, callstackAt);
        Where threadsAt = callstackAt.Field("threads");
        if (threads.items.empty()) Refuse(threadsAt, "a flow needs at least one thread");
        CheckCount(threads.items.size(), kMaxThreads, threadsAt);
        for (size_t i = 0; i < threads.items.size(); ++i) {
            flow.threads.push_back(ThreadOf(threads.items[i], threadsAt.At(i)));
            // Assignment lets a later thread with the same index replace the earlier one, which is
            // how the last of several is found.
            runningThreads[flow.threads.back().threadIndex] = i;
        }
        flow.threadCounter = NeedInt(callstack, "threadCounter", callstackAt, 0, INT_MAX);
        flow.output = Values(Need(n, "outputStream", Node::Type::Array, at), at.Field("outputStream"), kMaxOutputPieces);
        const Node* choiceThreads = Optional(n, "choiceThreads", Node::Type::Object, at);
        const Node& choices = Need(n, "currentChoices", Node::Type::Array, at);
        Where choicesAt = at.Field("currentChoices");
        CheckCount(choices.items.size(), kMaxChoices, choicesAt);
        for (size_t i = 0; i < choices.items.size(); ++i) {
            flow.choices.push_back(ChoiceOf(choices.items[i], choicesAt.At(i), flow, choiceThreads, at));
            flow.choices.back().index = int(i);
        }
        return flow;
    }

    // Changes only the slots named in the state; the others keep the unvisited value the table
    // came with. The lowest number allowed is 0 for visits and -1 for turns.
    void ReadCounts(const Node& counts, const Where& at, std::vector<int>& table, int lowest)
    {
        for (size_t i = 0; i < counts.keys.size(); ++i) {
            Where countAt = at.Field(counts.keys[i]);
            Container* c = ContainerAt(counts.keys[i], countAt);
            int slot = CountSlot(c);
            // A container without a count slot has a negative one. Refusing it here keeps the
            // write below inside the table.
            if (slot < 0 || size_t(slot) >= table.size()) Refuse(countAt, "the story does not count this container");
            table[size_t(slot)] = IntOf(counts.items[i], countAt, lowest, INT_MAX);
        }
    }

    // Checks the version before anything that depends on it, then reads the flow, the globals, the
    // stack and the counts into this reader's own members. Any refusal throws, and the half-filled
    // members are discarded with the reader.
    void ReadAll(const Node& root)
    {
        Where top;
        if (root.type != Node::Type::Object) Refuse(top, "should be an object");
        NeedInt(root, "inkSaveVersion", top, kOldestSaveVersion, kSaveVersion);
        if (const Node* format = root.Get("inkFormatVersion")) IntOf(*format, top.Field("inkFormatVersion"), 0, INT_MAX);

        const Node& flows = Need(root, "flows", Node::Type::Object, top);
        const Node& current = Need(root, "currentFlowName", Node::Type::String, top);
        const Node* flow = flows.Get(current.text);
        if (!flow) Refuse(top.Field("currentFlowName"), "no flow '" + std::string(current.text) + "'");
        // The story plays one flow; a state with others would lose them here.
        if (flows.keys.size() != 1) Refuse(top.Field("flows"), "more than one flow");
        Where flowsAt = top.Field("flows");
        state = FlowOf(*flow, flowsAt.Field(current.text));

        // The reference leaves out values as declared.
        tables = DeclaredTables(s);
        const Node& variables = Need(root, "variablesState", Node::Type::Object, top);
        Where variablesAt = top.Field("variablesState");
        for (size_t i = 0; i < variables.keys.size(); ++i) {
            Where variableAt = variablesAt.Field(variables.keys[i]);
            int slot = GlobalSlot(s, variables.keys[i]);
            if (slot < 0 || size_t(slot) >= tables.globals.size()) Refuse(variableAt, "the story declares no such variable");
            tables.globals[size_t(slot)] = ValueOf(variables.items[i], variableAt, false);
        }
        // This and the fields below must be filled after the flow has been read, since assigning
        // the result of FlowOf replaces the whole state.
        state.evalStack = Values(Need(root, "evalStack", Node::Type::Array, top), top.Field("evalStack"), kMaxStackDepth);
        if (const Node* divert = Optional(root, "currentDivertTarget", Node::Type::String, top)) {
            state.divertedPointer = PointerAt(divert->text, top.Field("currentDivertTarget"));
        }
        ReadCounts(Need(root, "visitCounts", Node::Type::Object, top), top.Field("visitCounts"), tables.visits, 0);
        ReadCounts(Need(root, "turnIndices", Node::Type::Object, top), top.Field("turnIndices"), tables.turns, -1);
        state.turnIndex = NeedInt(root, "turnIdx", top, -1, INT_MAX);
        // A story may seed its random numbers with any whole number it can make.
        state.storySeed = NeedWhole(root, "storySeed", top);
        state.previousRandom = NeedWhole(root, "previousRandom", top);
    }

    Impl& s;
    const StateIndex& index;
    size_t elements = 0;
    std::unordered_map<int, size_t> runningThreads; // thread index to position in the flow
    FlowState state;
    Tables tables;
};

// ===================================================================== Public API
std::string Story::SaveStateJson() const
{
    // The count is above zero while a continue is under way. A call stack caught then may hold
    // frames that FrameOf would not accept back.
    if (impl->recursiveContinueCount > 0) throw StoryError("Cannot save the state while the story is continuing");
    return Impl::StateJson::WriteState(*impl);
}

// Text becomes a tree, the tree a checked state, and the state replaces the old one in a single
// last step. If any stage throws, the story plays on from where it was.
void Story::LoadStateJson(std::string_view json)
{
    Impl& s = *impl;
    // Replacing the call stack from within a running continue would pull the frames from under the
    // code that is stepping through them.
    if (s.recursiveContinueCount > 0) throw StoryError("Cannot load a state while the story is continuing");
    if (json.size() > kMaxStateBytes) throw StoryError("bad story state: larger than " + std::to_string(kMaxStateBytes) + " bytes");
    // Must be declared before root, so that it is destroyed after it: strings in the tree may
    // point into text this reader decoded.
    TreeReader tree(json);
    const Node root = tree.ReadAll();
    Impl::StateJson::Reader reader(s);
    reader.ReadAll(root);

    // Everything read: only now does the story change.
    Impl::StateJson::Install(s, std::move(reader.state), std::move(reader.tables));
}

} // namespace ink

// The story runtime.
//   1. Faults and small helpers
//   2. Impl: state, variables, visit counts, the lookahead journal
//   3. Paths and pointers
//   4. Output stream (glue, white space, tags)
//   5. Values: truthiness, coercion, native functions, lists
//   6. Stepping: Step, NextContent, logic and flow control, choices
//   7. Continue with lookahead for glue
//   8. Public API
#include "ink/Story.h"

#include "ink/Content.h"
#include "ink/NumberText.h"
#include "ink/Runtime.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace ink {

// ===================================================================== 1. Faults

namespace {

// A fault inside a step. Story faults become "RUNTIME ERROR: ..." lines and, during
// lookahead, wait for the line to be really continued; plain faults escape at once.
struct Fault {
    std::string message;
    bool plain = false;
};

[[noreturn]] void Throw(std::string message) { throw Fault{std::move(message), false}; }
[[noreturn]] void ThrowPlain(std::string message) { throw Fault{std::move(message), true}; }

constexpr long kStepBudget = 3000000;        // steps per Continue before we call it a runaway loop
constexpr size_t kMaxStringLength = 1 << 24; // longest string a story may build
constexpr size_t kMaxStringBytesPerContinue = size_t(1) << 28; // all strings built in one Continue
constexpr size_t kMaxStackDepth = 100000;    // call stack and evaluation stack elements
// Pieces of output in one line. Glue and trimming look back over the line, so a
// loop that never ends its line would otherwise slow down without bound.
constexpr size_t kMaxOutputPieces = 10000;
// Choices on offer at once, and call stack elements summed over all threads: a
// story looping without output could otherwise pile them up until memory runs out.
constexpr size_t kMaxChoices = 10000;
constexpr size_t kMaxThreadElements = 1000000;

const char* TypeName(Val::T t)
{
    switch (t) {
    case Val::T::Int: return "Int";
    case Val::T::Float: return "Float";
    case Val::T::Bool: return "Bool";
    case Val::T::Str: return "String";
    case Val::T::Divert: return "DivertTarget";
    case Val::T::VarPtr: return "VariablePointer";
    case Val::T::List: return "List";
    default: return "Void";
    }
}

// The order the reference coerces mixed operands in: the higher type wins.
int TypeRank(Val::T t)
{
    switch (t) {
    case Val::T::Bool: return -1;
    case Val::T::Int: return 0;
    case Val::T::Float: return 1;
    case Val::T::List: return 2;
    case Val::T::Str: return 3;
    case Val::T::Divert: return 4;
    case Val::T::VarPtr: return 5;
    default: return 6;
    }
}

// Park-Miller with multiplier 48271, seeded afresh for every draw as the reference does.
double NextRandom(double seed)
{
    double s = std::fmod(seed, 2147483647.0);
    if (s <= 0) s += 2147483646.0;
    return std::fmod(s * 48271.0, 2147483647.0);
}

} // namespace

// ===================================================================== 2. Impl

struct Story::Impl {
    Content content;
    FlowState st;

    std::vector<Val> globals;
    std::vector<std::string> globalNames;
    std::unordered_map<std::string, int> globalIds;
    std::vector<int> visits;
    std::vector<int> turns; // INT_MIN: never visited

    // While a lookahead snapshot exists, writes to globals and counts are journalled
    // so a restore can undo them without copying the tables.
    struct JournalEntry {
        uint8_t table; // 0 global, 1 visits, 2 turns
        int slot;
        int oldCount;
        Val oldValue;
    };
    std::vector<JournalEntry> journal;
    // The state as it was just after the last newline; kept allocated between lines
    // so taking a snapshot reuses its buffers.
    FlowState snapshotState;
    bool snapshot = false;
    std::string snapshotText;
    std::vector<std::string> snapshotTagList;
    size_t snapshotTags = 0;
    std::vector<std::string> lookaheadChanged;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    struct External {
        ExternalFunction function;
        bool lookaheadSafe = true;
    };
    std::unordered_map<std::string, External> externals;
    bool allowFallbacks = false;
    bool validatedExternals = false;
    bool sawLookaheadUnsafeFunctionAfterNewline = false;
    int recursiveContinueCount = 0;
    long steps = 0;
    size_t stringBytes = 0; // built in this Continue

    void CountStringBytes(size_t bytes)
    {
        stringBytes += bytes;
        if (stringBytes > kMaxStringBytesPerContinue) ThrowPlain("the story built too much text in one line (a runaway loop?)");
    }
    bool inTemporaryEvaluation = false;

    struct Observer {
        int id;
        std::string name;
        VariableObserver fn;
    };
    std::vector<Observer> observers;
    int nextObserverId = 1;
    bool batchObserving = false;
    std::vector<std::string> batchChanged;

    // Public views, refreshed on demand.
    mutable std::string textCache;
    mutable bool textDirty = true;
    mutable std::vector<std::string> tagsCache;
    mutable bool tagsDirty = true;
    mutable std::vector<Choice> choicesCache;
    std::vector<Container*> prevContainers;

    void OutputDirty()
    {
        textDirty = true;
        tagsDirty = true;
    }

    // ---- Errors and warnings live with the state, so a lookahead restore drops them.
    void AddError(const std::string& message, bool warning = false)
    {
        std::string full = warning ? "RUNTIME WARNING: " : "RUNTIME ERROR: ";
        Pointer p = st.threads.empty() || st.Elements().empty() ? Pointer{} : st.CurrentPointer();
        if (!p.IsNull()) full += "(Ink Pointer -> " + p.c->Path() + " -- index " + std::to_string(p.i) + "): ";
        full += message;
        if (warning) {
            warnings.resize(st.warningCount);
            warnings.push_back(full);
            st.warningCount = warnings.size();
        } else {
            errors.resize(st.errorCount);
            errors.push_back(full);
            st.errorCount = errors.size();
        }
    }
    void Warning(const std::string& message) { AddError(message, true); }
    bool HasError() const { return st.errorCount > 0; }

    // ---- Globals
    // -1 not looked up, -2 not a global; only trusted once the declarations have run.
    bool globalsDeclared = false;
    int CachedGlobal(const Obj* o)
    {
        if (o->globalSlot == -1 || !globalsDeclared) {
            int id = GlobalId(o->text);
            if (!globalsDeclared) return id;
            o->globalSlot = id >= 0 ? id : -2;
        }
        return o->globalSlot >= 0 ? o->globalSlot : -1;
    }

    int GlobalId(std::string_view name) const
    {
        auto it = globalIds.find(std::string(name));
        return it == globalIds.end() ? -1 : it->second;
    }

    void SetGlobal(int id, Val value)
    {
        Val& slot = globals[size_t(id)];
        RetainListOriginsForAssignment(slot, value);
        if (snapshot) journal.push_back({0, id, 0, slot});
        slot = std::move(value);
        if (observers.empty()) return;
        const std::string& name = globalNames[size_t(id)];
        if (batchObserving) {
            auto& changed = snapshot ? lookaheadChanged : batchChanged;
            if (std::find(changed.begin(), changed.end(), name) == changed.end()) changed.push_back(name);
        } else {
            Notify(name, globals[size_t(id)]);
        }
    }

    void Notify(const std::string& name, const Val& value);

    // ---- Visit counts and turn indices
    int VisitCount(Container* c)
    {
        if (!c->VisitsCounted() || c->countSlot < 0) {
            Throw("Read count for target (" + std::string(c->name) + " - on " + c->Path() + ") unknown.");
        }
        return visits[size_t(c->countSlot)];
    }
    void IncrementVisitCount(Container* c)
    {
        int& slot = visits[size_t(c->countSlot)];
        if (snapshot) journal.push_back({1, c->countSlot, slot, {}});
        ++slot;
    }
    void RecordTurnIndexVisit(Container* c)
    {
        int& slot = turns[size_t(c->countSlot)];
        if (snapshot) journal.push_back({2, c->countSlot, slot, {}});
        slot = st.turnIndex;
    }
    int TurnsSince(Container* c)
    {
        if (!c->TurnsCounted() || c->countSlot < 0) {
            Throw("TURNS_SINCE() for target (" + std::string(c->name) + " - on " + c->Path() + ") unknown.");
        }
        int index = turns[size_t(c->countSlot)];
        return index == INT_MIN ? -1 : st.turnIndex - index;
    }

    // ---- Snapshots for lookahead
    void TakeSnapshot()
    {
        snapshotState = st;
        snapshot = true;
        snapshotText = CurrentText();
        snapshotTagList = CurrentTags();
        snapshotTags = snapshotTagList.size();
        journal.clear();
        lookaheadChanged.clear();
    }
    void RestoreSnapshot()
    {
        for (size_t i = journal.size(); i-- > 0;) {
            JournalEntry& e = journal[i];
            if (e.table == 0) globals[size_t(e.slot)] = std::move(e.oldValue);
            else if (e.table == 1) visits[size_t(e.slot)] = e.oldCount;
            else turns[size_t(e.slot)] = e.oldCount;
        }
        journal.clear();
        lookaheadChanged.clear();
        std::swap(st, snapshotState);
        snapshot = false;
        errors.resize(st.errorCount);
        warnings.resize(st.warningCount);
        // The restored output is the one the snapshot's text and tags were made from.
        textCache = snapshotText;
        tagsCache = snapshotTagList;
        textDirty = false;
        tagsDirty = false;
    }
    void DiscardSnapshot()
    {
        journal.clear();
        for (std::string& name : lookaheadChanged) {
            if (std::find(batchChanged.begin(), batchChanged.end(), name) == batchChanged.end()) batchChanged.push_back(name);
        }
        lookaheadChanged.clear();
        snapshot = false;
    }

    // Implemented below.
    const std::string& CurrentText() const;
    const std::vector<std::string>& CurrentTags() const;
    size_t CurrentTagCount() const;
    void RetainListOriginsForAssignment(const Val& oldValue, Val& newValue);

    // 3. Paths
    Pointer PointerAtPath(std::string_view path);
    Container* ResolveContainerPath(Container* base, std::string_view path, bool relative, bool& approximate);
    void ResolveStatic(const Obj* obj);

    // 4. Output
    void PushToOutput(Val v);
    void PushToOutputIndividual(Val v);
    void TrimNewlinesFromOutputStream();
    void RemoveExistingGlue();
    bool OutputStreamEndsInNewline() const;
    bool OutputStreamContainsContent() const;
    bool InStringEvaluation() const;
    void TrimWhitespaceFromFunctionEnd();
    void ResetOutput()
    {
        st.output.clear();
        RescanMarkers();
    }
    // After anything is taken out of the output.
    void RescanMarkers()
    {
        st.lastGlue = -1;
        st.lastBeginString = -1;
        for (long i = long(st.output.size()) - 1; i >= 0 && (st.lastGlue < 0 || st.lastBeginString < 0); --i) {
            Val::T t = st.output[size_t(i)].t;
            if (t == Val::T::Glue && st.lastGlue < 0) st.lastGlue = i;
            if (t == Val::T::BeginString && st.lastBeginString < 0) st.lastBeginString = i;
        }
        OutputDirty();
    }

    // 5. Values
    bool IsTruthy(const Val& v);
    Val CallNative(Fn fn, int parameters, std::string_view name);
    Val CallBinaryList(Fn fn, const Val& a, const Val& b, std::string_view name);
    Val Cast(const Val& v, Val::T to);
    Val CallTyped(Fn fn, std::vector<Val>& args, std::string_view name);
    Val CallListOp(Fn fn, std::vector<Val>& args, std::string_view name);
    std::vector<int> Origins(const InkList& list) const;
    Val ListFromItem(int origin, int item, int value);
    std::string ValText(const Val& v) const;
    Value ToPublic(const Val& v) const;
    Val FromPublic(const Value& v);

    // Variables
    Val* RawVariable(std::string_view name, int contextIndex, Val& scratch);
    Val GetVariable(std::string_view name, int contextIndex = -1);
    void Assign(const Obj* assign, Val value);
    void SetTemporary(std::string_view name, Val value, bool declareNew, int contextIndex);
    int ContextForVariableNamed(std::string_view name);

    // 6. Stepping
    void PushEval(Val v)
    {
        if (st.evalStack.size() >= kMaxStackDepth) Throw("evaluation stack overflow");
        st.evalStack.push_back(std::move(v));
    }
    Val PopEval()
    {
        if (st.evalStack.empty()) Throw("tried to pop from an empty evaluation stack");
        Val v = std::move(st.evalStack.back());
        st.evalStack.pop_back();
        return v;
    }
    void PushCallStack(PushPop type, int evalHeight, int outputLength)
    {
        auto& elements = st.Elements();
        if (elements.size() >= kMaxStackDepth) Throw("call stack overflow (too deep a recursion)");
        Element e;
        e.type = type;
        e.ptr = elements.back().ptr;
        e.evalHeight = evalHeight;
        e.functionStart = outputLength;
        elements.push_back(std::move(e));
    }
    void PopCallStack(bool typed = false, PushPop type = PushPop::Tunnel)
    {
        if (st.CurrentElement().type == PushPop::Function) TrimWhitespaceFromFunctionEnd();
        if (!st.CanPop() || (typed && st.CurrentElement().type != type)) Throw("Mismatched push/pop in Callstack");
        st.Elements().pop_back();
    }
    Thread ForkThread()
    {
        Thread t = st.CurrentThread();
        t.threadIndex = ++st.threadCounter;
        return t;
    }
    void PushThread()
    {
        if (st.threads.size() >= 10000 || st.threads.size() * st.Elements().size() > kMaxThreadElements) {
            Throw("too many threads at once");
        }
        Thread t = ForkThread();
        st.threads.push_back(std::move(t));
    }
    void PopThread()
    {
        if (!st.CanPopThread()) Throw("Can't pop thread");
        st.threads.pop_back();
    }
    bool TryExitFunctionEvaluationFromGame()
    {
        if (st.CurrentElement().type == PushPop::FunctionEvaluationFromGame) {
            st.CurrentPointer() = Pointer{};
            st.didSafeExit = true;
            return true;
        }
        return false;
    }
    void ResetCallStack()
    {
        st.threads.clear();
        Thread t;
        Element e;
        e.ptr = Pointer::StartOf(content.root);
        t.callstack.push_back(std::move(e));
        st.threads.push_back(std::move(t));
        st.threadCounter = 0;
    }
    void ForceEnd()
    {
        ResetCallStack();
        st.choices.clear();
        st.CurrentPointer() = Pointer{};
        st.CurrentThread().previousPointer = Pointer{};
        st.didSafeExit = true;
    }
    bool CanContinue() const
    {
        auto& s = const_cast<FlowState&>(st);
        return !s.CurrentPointer().IsNull() && !HasError();
    }

    void Step();
    void VisitContainer(Container* c, bool atStart);
    void VisitChangedContainersDueToDivert();
    void NextContent();
    bool IncrementContentPointer();
    bool PerformLogicAndFlowControl(const Obj* obj);
    void PerformCommand(Cmd cmd);
    void ProcessChoice(const Obj* point);
    std::string PopChoiceStringAndTags(std::vector<std::string>& tags);
    void CallExternal(const std::string& name, int arguments);
    int NextSequenceShuffleIndex();
    bool TryFollowDefaultInvisibleChoice();
    void ChoosePathPointer(Pointer p, bool incrementTurn);
    void VisitExternals(Container* c, std::vector<std::string>& missing);

    // 7. Continue
    bool ContinueSingleStep();
    void ContinueInternal(bool validate);
    void EndBatch();
    void ResetState();
    void ResetGlobals();
};

// ===================================================================== 3. Paths

Container* Story::Impl::ResolveContainerPath(Container* base, std::string_view path, bool relative, bool& approximate)
{
    // Walks "a.b.0.^.c"; stops at the last container reached when a component is missing.
    approximate = false;
    Container* c = base;
    if (relative && !path.empty() && path[0] == '.') path.remove_prefix(1);
    size_t at = 0;
    bool first = true;
    while (at <= path.size()) {
        size_t dot = path.find('.', at);
        if (dot == std::string_view::npos) dot = path.size();
        std::string_view component = path.substr(at, dot - at);
        at = dot + 1;
        if (first && relative) {
            // ".^.x" from a content object: the first step is into the object's own container.
            first = false;
            continue;
        }
        first = false;
        if (component.empty()) {
            if (dot >= path.size()) break;
            continue;
        }
        Container* next = nullptr;
        if (component == "^") {
            next = c->parent;
        } else if (component[0] >= '0' && component[0] <= '9') {
            size_t index = 0;
            for (char ch : component) {
                if (ch < '0' || ch > '9' || index > 100000000) {
                    index = SIZE_MAX;
                    break;
                }
                index = index * 10 + size_t(ch - '0');
            }
            if (index < c->content.size() && c->content[index]->kind == ObjKind::Container) {
                next = static_cast<Container*>(c->content[index]);
            }
        } else {
            next = c->Named(component);
        }
        if (!next) {
            approximate = true;
            return c;
        }
        c = next;
        if (dot >= path.size()) break;
    }
    return c;
}

// A path's last component, when it is an index, names a position rather than a container.
static bool SplitIndexTail(std::string_view path, std::string_view& head, int& index)
{
    size_t dot = path.rfind('.');
    std::string_view tail = dot == std::string_view::npos ? path : path.substr(dot + 1);
    if (tail.empty() || tail.size() > 9) return false;
    int value = 0;
    for (char ch : tail) {
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + (ch - '0');
    }
    head = dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
    index = value;
    return true;
}

Pointer Story::Impl::PointerAtPath(std::string_view path)
{
    if (path.empty()) return {};
    std::string_view head;
    int index = -1;
    bool approximate = false;
    Container* c = nullptr;
    bool hasIndex = SplitIndexTail(path, head, index);
    if (hasIndex) {
        c = head.empty() ? content.root : ResolveContainerPath(content.root, head, false, approximate);
        if (!approximate && (index < 0 || size_t(index) > c->content.size())) approximate = true;
    } else {
        c = ResolveContainerPath(content.root, path, false, approximate);
    }
    if (approximate && c == content.root) {
        Throw("Failed to find content at path '" + std::string(path) + "', and no approximation of it was possible.");
    }
    if (approximate) {
        Warning("Failed to find content at path '" + std::string(path) + "', so it was approximated to: '" + c->Path() + "'.");
        return {c, -1};
    }
    return {c, hasIndex ? index : -1};
}

void Story::Impl::ResolveStatic(const Obj* obj)
{
    if (obj->resolved) return;
    std::string_view path = obj->text;
    bool relative = !path.empty() && path[0] == '.';
    Container* base = relative ? obj->parent : content.root;
    std::string_view head;
    int index = -1;
    bool approximate = false;
    obj->resolved = 2;
    if (SplitIndexTail(path, head, index)) {
        Container* c = head.empty() ? base : ResolveContainerPath(base, head, relative, approximate);
        if (approximate || size_t(index) > c->content.size()) return;
        obj->target = c;
        obj->targetIndex = index;
    } else {
        Container* c = ResolveContainerPath(base, path, relative, approximate);
        if (approximate) return;
        obj->target = c;
        obj->targetIndex = -1;
    }
    obj->resolved = 1;
}

// ===================================================================== 4. Output stream

const std::string& Story::Impl::CurrentText() const
{
    if (!textDirty) return textCache;
    // Runs of inline white space collapse to one space, and go entirely at line
    // starts and ends; done over the pieces without joining them first.
    std::string& out = textCache;
    out.clear();
    bool inTag = false;
    long i = 0;
    long whitespaceStart = -1;
    long startOfLine = 0;
    for (const Val& v : st.output) {
        if (v.t == Val::T::BeginTag) inTag = true;
        else if (v.t == Val::T::EndTag) inTag = false;
        if (inTag || v.t != Val::T::Str) continue;
        for (char c : v.s) {
            bool inlineWhitespace = c == ' ' || c == '\t';
            if (inlineWhitespace) {
                if (whitespaceStart == -1) whitespaceStart = i;
            } else {
                if (c != '\n' && whitespaceStart > 0 && whitespaceStart != startOfLine) out += ' ';
                whitespaceStart = -1;
                if (c == '\n') startOfLine = i + 1;
                out += c;
            }
            ++i;
        }
    }
    textDirty = false;
    return textCache;
}

static std::string CleanWhitespace(const std::string& raw)
{
    std::string out;
    long whitespaceStart = -1;
    long startOfLine = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        bool inlineWhitespace = c == ' ' || c == '\t';
        if (inlineWhitespace && whitespaceStart == -1) whitespaceStart = long(i);
        if (!inlineWhitespace) {
            if (c != '\n' && whitespaceStart > 0 && whitespaceStart != startOfLine) out += ' ';
            whitespaceStart = -1;
        }
        if (c == '\n') startOfLine = long(i) + 1;
        if (!inlineWhitespace) out += c;
    }
    return out;
}

const std::vector<std::string>& Story::Impl::CurrentTags() const
{
    if (!tagsDirty) return tagsCache;
    tagsCache.clear();
    bool inTag = false;
    std::string text;
    for (const Val& v : st.output) {
        if (v.t == Val::T::BeginTag) {
            if (inTag && !text.empty()) {
                tagsCache.push_back(CleanWhitespace(text));
                text.clear();
            }
            inTag = true;
        } else if (v.t == Val::T::EndTag) {
            if (!text.empty()) {
                tagsCache.push_back(CleanWhitespace(text));
                text.clear();
            }
            inTag = false;
        } else if (inTag) {
            if (v.t == Val::T::Str) text += v.s;
        } else if (v.t == Val::T::Tag) {
            if (!v.s.empty()) tagsCache.emplace_back(v.s);
        }
    }
    if (!text.empty()) tagsCache.push_back(CleanWhitespace(text));
    tagsDirty = false;
    return tagsCache;
}

// CurrentTags().size() without building the tags: the lookahead asks after every step.
size_t Story::Impl::CurrentTagCount() const
{
    size_t count = 0;
    bool inTag = false;
    bool hasText = false;
    for (const Val& v : st.output) {
        if (v.t == Val::T::BeginTag) {
            if (inTag && hasText) ++count;
            hasText = false;
            inTag = true;
        } else if (v.t == Val::T::EndTag) {
            if (hasText) ++count;
            hasText = false;
            inTag = false;
        } else if (inTag) {
            if (v.t == Val::T::Str && !v.s.empty()) hasText = true;
        } else if (v.t == Val::T::Tag) {
            if (!v.s.empty()) ++count;
        }
    }
    if (hasText) ++count;
    return count;
}

void Story::Impl::PushToOutput(Val v)
{
    if (v.t == Val::T::Str) {
        // Split leading and trailing newlines off, so glue and trimming see them alone.
        std::string_view str = v.s;
        long headFirst = -1, headLast = -1;
        for (size_t i = 0; i < str.size(); ++i) {
            char c = str[i];
            if (c == '\n') {
                if (headFirst == -1) headFirst = long(i);
                headLast = long(i);
            } else if (c == ' ' || c == '\t') {
                continue;
            } else {
                break;
            }
        }
        long tailLast = -1, tailFirst = -1;
        for (size_t i = str.size(); i-- > 0;) {
            char c = str[i];
            if (c == '\n') {
                if (tailLast == -1) tailLast = long(i);
                tailFirst = long(i);
            } else if (c == ' ' || c == '\t') {
                continue;
            } else {
                break;
            }
        }
        if ((headFirst != -1 || tailLast != -1) && !(str.size() == 1 && str[0] == '\n')) {
            std::string_view partList[5];
            size_t partCount = 0;
            struct {
                std::string_view* list;
                size_t* count;
                void push_back(std::string_view v) { list[(*count)++] = v; }
            } parts{partList, &partCount};
            long innerStart = 0, innerEnd = long(str.size());
            if (headFirst != -1) {
                if (headFirst > 0) parts.push_back(str.substr(0, size_t(headFirst)));
                parts.push_back("\n");
                innerStart = headLast + 1;
            }
            if (tailLast != -1) innerEnd = tailFirst;
            if (innerEnd > innerStart) parts.push_back(str.substr(size_t(innerStart), size_t(innerEnd - innerStart)));
            if (tailLast != -1 && tailFirst > headLast) {
                parts.push_back("\n");
                if (tailLast < long(str.size()) - 1) parts.push_back(str.substr(size_t(tailLast + 1)));
            }
            for (size_t k = 0; k < partCount; ++k) {
                std::string_view part = partList[k];
                Val piece = v; // shares the text it views
                piece.s = part;
                PushToOutputIndividual(std::move(piece));
            }
            OutputDirty();
            return;
        }
    }
    PushToOutputIndividual(std::move(v));
    OutputDirty();
}

void Story::Impl::PushToOutputIndividual(Val v)
{
    bool include = true;
    if (v.t == Val::T::Glue) {
        TrimNewlinesFromOutputStream();
    } else if (v.t == Val::T::Str) {
        long functionTrimIndex = -1;
        Element& current = st.CurrentElement();
        if (current.type == PushPop::Function) functionTrimIndex = current.functionStart;
        long glueTrimIndex = -1;
        if (st.lastGlue > st.lastBeginString) {
            glueTrimIndex = st.lastGlue;
        } else if (st.lastBeginString >= 0 && st.lastBeginString >= functionTrimIndex) {
            functionTrimIndex = -1;
        }
        long trimIndex = -1;
        if (glueTrimIndex != -1 && functionTrimIndex != -1) trimIndex = std::min(functionTrimIndex, glueTrimIndex);
        else if (glueTrimIndex != -1) trimIndex = glueTrimIndex;
        else trimIndex = functionTrimIndex;
        if (trimIndex != -1) {
            if (v.IsNewline()) {
                include = false;
            } else if (v.IsNonWhitespace()) {
                if (glueTrimIndex > -1) RemoveExistingGlue();
                if (functionTrimIndex > -1) {
                    auto& elements = st.Elements();
                    for (size_t i = elements.size(); i-- > 0;) {
                        if (elements[i].type == PushPop::Function) elements[i].functionStart = -1;
                        else break;
                    }
                }
            }
        } else if (v.IsNewline()) {
            if (OutputStreamEndsInNewline() || !OutputStreamContainsContent()) include = false;
        }
    }
    if (include) {
        if (v.t == Val::T::Str && v.s.size() > kMaxStringLength) ThrowPlain("text output too long");
        if (st.output.size() >= kMaxOutputPieces) {
            ThrowPlain("a line grew past " + std::to_string(kMaxOutputPieces) + " pieces of output (a loop that never ends its line?)");
        }
        if (v.t == Val::T::Glue) st.lastGlue = long(st.output.size());
        else if (v.t == Val::T::BeginString) st.lastBeginString = long(st.output.size());
        st.output.push_back(std::move(v));
        OutputDirty();
    }
}

void Story::Impl::TrimNewlinesFromOutputStream()
{
    long removeFrom = -1;
    for (long i = long(st.output.size()) - 1; i >= 0; --i) {
        const Val& o = st.output[size_t(i)];
        if (o.IsControl() || o.IsNonWhitespace()) break;
        if (o.IsNewline()) removeFrom = i;
    }
    if (removeFrom >= 0) {
        size_t w = size_t(removeFrom);
        for (size_t r = size_t(removeFrom); r < st.output.size(); ++r) {
            if (st.output[r].t != Val::T::Str) {
                if (w != r) st.output[w] = std::move(st.output[r]);
                ++w;
            }
        }
        st.output.resize(w);
        RescanMarkers();
    }
}

void Story::Impl::RemoveExistingGlue()
{
    bool removed = false;
    for (long i = long(st.output.size()) - 1; i >= 0; --i) {
        const Val& o = st.output[size_t(i)];
        if (o.t == Val::T::Glue) {
            st.output.erase(st.output.begin() + i);
            removed = true;
        } else if (o.IsControl()) {
            break;
        }
    }
    if (removed) RescanMarkers();
}

bool Story::Impl::OutputStreamEndsInNewline() const
{
    for (size_t i = st.output.size(); i-- > 0;) {
        const Val& o = st.output[i];
        if (o.IsControl()) break;
        if (o.t == Val::T::Str) {
            if (o.IsNewline()) return true;
            if (o.IsNonWhitespace()) break;
        }
    }
    return false;
}

bool Story::Impl::OutputStreamContainsContent() const
{
    for (const Val& o : st.output) {
        if (o.t == Val::T::Str) return true;
    }
    return false;
}

bool Story::Impl::InStringEvaluation() const { return st.lastBeginString >= 0; }

void Story::Impl::TrimWhitespaceFromFunctionEnd()
{
    long start = st.CurrentElement().functionStart;
    if (start == -1) start = 0;
    for (long i = long(st.output.size()) - 1; i >= start; --i) {
        const Val& o = st.output[size_t(i)];
        if (o.t != Val::T::Str) continue;
        if (o.IsNewline() || o.IsInlineWhitespace()) {
            st.output.erase(st.output.begin() + i);
            RescanMarkers();
        } else {
            break;
        }
    }
}

// ===================================================================== 5. Values

std::string Story::Impl::ValText(const Val& v) const
{
    switch (v.t) {
    case Val::T::Int:
    case Val::T::Float: return NumberToText(v.num);
    case Val::T::Bool: return v.num != 0 ? "true" : "false";
    case Val::T::Str: return std::string(v.s);
    case Val::T::Divert: return "DivertTargetValue(" + std::string(v.s) + ")";
    case Val::T::VarPtr: return "VariablePointerValue(" + std::string(v.s) + ")";
    case Val::T::List: {
        std::vector<const ListItemRef*> ordered;
        for (const ListItemRef& item : v.list->items) ordered.push_back(&item);
        std::stable_sort(ordered.begin(), ordered.end(), [&](const ListItemRef* a, const ListItemRef* b) {
            if (a->value != b->value) return a->value < b->value;
            return content.lists[size_t(a->origin)].name < content.lists[size_t(b->origin)].name;
        });
        std::string out;
        for (size_t i = 0; i < ordered.size(); ++i) {
            if (i > 0) out += ", ";
            out += content.lists[size_t(ordered[i]->origin)].items[size_t(ordered[i]->item)].first;
        }
        return out;
    }
    default: return "";
    }
}

bool Story::Impl::IsTruthy(const Val& v)
{
    switch (v.t) {
    case Val::T::Int:
    case Val::T::Float:
    case Val::T::Bool: return v.num != 0;
    case Val::T::Str: return !v.s.empty();
    case Val::T::List: return !v.list->items.empty();
    case Val::T::Divert:
        Throw("Shouldn't use a divert target (to " + std::string(v.s) +
              ") as a conditional value. Did you intend a function call 'likeThis()' or a read count check 'likeThis'? (no arrows)");
    default: return false;
    }
}

std::vector<int> Story::Impl::Origins(const InkList& list) const
{
    std::vector<int> out;
    if (!list.items.empty()) {
        for (const ListItemRef& item : list.items) {
            if (std::find(out.begin(), out.end(), item.origin) == out.end()) out.push_back(item.origin);
        }
    } else {
        for (int o : list.originNames) {
            if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
        }
    }
    return out;
}

static std::vector<int> OriginNames(const InkList& list)
{
    if (list.items.empty()) return list.originNames;
    std::vector<int> names;
    for (const ListItemRef& item : list.items) names.push_back(item.origin);
    return names;
}

void Story::Impl::RetainListOriginsForAssignment(const Val& oldValue, Val& newValue)
{
    if (oldValue.t == Val::T::List && newValue.t == Val::T::List && newValue.list->items.empty()) {
        InkList copy = *newValue.list;
        copy.originNames = OriginNames(*oldValue.list);
        newValue.list = std::make_shared<const InkList>(std::move(copy));
    }
}

Val Story::Impl::ListFromItem(int origin, int item, int value)
{
    InkList list;
    list.items.push_back({origin, item, value});
    return Val::ListOf(std::move(list));
}

Val Story::Impl::Cast(const Val& v, Val::T to)
{
    if (v.t == to) return v;
    auto bad = [&]() -> Val { Throw("Can't cast " + ValText(v) + " from " + TypeName(v.t) + " to " + TypeName(to)); };
    switch (v.t) {
    case Val::T::Bool:
        if (to == Val::T::Int) return Val::Int(v.num);
        if (to == Val::T::Float) return Val::Float(v.num);
        if (to == Val::T::Str) return Val::Str(v.num != 0 ? "true" : "false");
        return bad();
    case Val::T::Int:
        if (to == Val::T::Bool) return Val::Bool(v.num != 0);
        if (to == Val::T::Float) return Val::Float(v.num);
        if (to == Val::T::Str) return Val::Str(NumberToText(v.num));
        return bad();
    case Val::T::Float:
        if (to == Val::T::Bool) return Val::Bool(v.num != 0);
        if (to == Val::T::Int) return Val::Int(std::floor(v.num));
        if (to == Val::T::Str) return Val::Str(NumberToText(v.num));
        return bad();
    case Val::T::Str:
        if (to == Val::T::Int || to == Val::T::Float) {
            char* end = nullptr;
            double parsed = std::strtod(std::string(v.s).c_str(), &end);
            if (v.s.empty() || *end != 0) return bad();
            return to == Val::T::Int ? Val::Int(std::floor(parsed)) : Val::Float(parsed);
        }
        return bad();
    default: return bad();
    }
}

static double CheckNumber(double value)
{
    // The reference cannot make a value of NaN and fails with this message.
    if (std::isnan(value)) ThrowPlain("obj is null or undefined");
    return value;
}

Val Story::Impl::CallNative(Fn fn, int parameters, std::string_view nameView)
{
    if (int(st.evalStack.size()) < parameters) Throw("not enough values on the evaluation stack for " + std::string(nameView));
    std::vector<Val> args(static_cast<size_t>(parameters));
    for (int i = parameters - 1; i >= 0; --i) args[size_t(i)] = PopEval();
    bool hasList = false;
    for (const Val& a : args) {
        if (a.t == Val::T::Void) {
            Throw("Attempting to perform " + std::string(nameView) + " on a void value. Did you forget to \"return\" a value from a function you called here?");
        }
        if (a.t == Val::T::List) hasList = true;
        if (a.t != Val::T::Int && a.t != Val::T::Float && a.t != Val::T::Bool && a.t != Val::T::Str && a.t != Val::T::List &&
            a.t != Val::T::Divert) {
            Throw("Cannot perform operation " + std::string(nameView) + " on " + TypeName(a.t));
        }
    }
    if (parameters == 2 && hasList) return CallBinaryList(fn, args[0], args[1], nameView);
    // Coerce to the highest type among the operands.
    Val::T type = Val::T::Int;
    const Val* specialList = nullptr;
    for (const Val& a : args) {
        if (TypeRank(a.t) > TypeRank(type)) type = a.t;
        if (a.t == Val::T::List) specialList = &a;
    }
    if (type == Val::T::List) {
        for (Val& a : args) {
            if (a.t == Val::T::List) continue;
            if (a.t == Val::T::Int) {
                std::vector<int> origins = Origins(*specialList->list);
                // The origin of the list's highest item decides which items an integer can name.
                int origin = -1;
                const ListItemRef* max = nullptr;
                for (const ListItemRef& item : specialList->list->items) {
                    if (!max || item.value > max->value) max = &item;
                }
                if (max) origin = max->origin;
                if (origin >= 0) {
                    const ListDefinition& def = content.lists[size_t(origin)];
                    for (size_t k = 0; k < def.items.size(); ++k) {
                        if (def.items[k].second == a.num) {
                            a = ListFromItem(origin, int(k), def.items[k].second);
                            goto next;
                        }
                    }
                }
                Throw("Could not find List item with the value " + NumberToText(a.num) + " in " +
                      (origin >= 0 ? content.lists[size_t(origin)].name : std::string("null")));
            }
            Throw(std::string("Cannot mix Lists and ") + TypeName(a.t) + " values in this operation");
        next:;
        }
        return CallListOp(fn, args, nameView);
    }
    for (Val& a : args) a = Cast(a, type);
    return CallTyped(fn, args, nameView);
}

Val Story::Impl::CallTyped(Fn fn, std::vector<Val>& args, std::string_view nameView)
{
    Val::T type = args[0].t;
    auto unsupported = [&]() -> Val { Throw("Cannot perform operation " + std::string(nameView) + " on " + TypeName(type)); };
    if (type == Val::T::Int || type == Val::T::Float) {
        bool isInt = type == Val::T::Int;
        double x = args[0].num;
        double y = args.size() > 1 ? args[1].num : 0;
        auto number = [&](double v) { return isInt ? Val::Int(CheckNumber(v)) : Val::Float(CheckNumber(v)); };
        switch (fn) {
        case Fn::Add: return number(x + y);
        case Fn::Subtract: return number(x - y);
        case Fn::Multiply: return number(x * y);
        case Fn::Divide: return number(isInt ? std::floor(x / y) : x / y);
        case Fn::Mod: return number(std::fmod(x, y));
        case Fn::Negate: return number(-x);
        case Fn::Equal: return Val::Bool(x == y);
        case Fn::Greater: return Val::Bool(x > y);
        case Fn::Less: return Val::Bool(x < y);
        case Fn::GreaterEq: return Val::Bool(x >= y);
        case Fn::LessEq: return Val::Bool(x <= y);
        case Fn::NotEquals: return Val::Bool(x != y);
        case Fn::Not: return Val::Bool(x == 0);
        case Fn::And: return Val::Bool(x != 0 && y != 0);
        case Fn::Or: return Val::Bool(x != 0 || y != 0);
        case Fn::Max: return number(std::max(x, y));
        case Fn::Min: return number(std::min(x, y));
        case Fn::Pow: return Val::Float(CheckNumber(std::pow(x, y)));
        case Fn::Floor: return isInt ? args[0] : Val::Float(std::floor(x));
        case Fn::Ceiling: return isInt ? args[0] : Val::Float(std::ceil(x));
        case Fn::Int: return Val::Int(std::floor(x));
        case Fn::Float: return Val::Float(x);
        default: return unsupported();
        }
    }
    if (type == Val::T::Str) {
        std::string_view x = args[0].s;
        std::string_view y = args.size() > 1 ? args[1].s : x;
        switch (fn) {
        case Fn::Add:
            if (x.size() + y.size() > kMaxStringLength) Throw("string too long");
            CountStringBytes(x.size() + y.size());
            {
                std::string joined;
                joined.reserve(x.size() + y.size());
                joined.append(x).append(y);
                return Val::Str(std::move(joined));
            }
        case Fn::Equal: return Val::Bool(x == y);
        case Fn::NotEquals: return Val::Bool(x != y);
        case Fn::Has: return Val::Bool(x.find(y) != std::string::npos);
        case Fn::Hasnt: return Val::Bool(x.find(y) == std::string::npos);
        default: return unsupported();
        }
    }
    if (type == Val::T::Divert) {
        if (args.size() == 2 && fn == Fn::Equal) return Val::Bool(args[0].s == args[1].s);
        if (args.size() == 2 && fn == Fn::NotEquals) return Val::Bool(args[0].s != args[1].s);
        return unsupported();
    }
    return unsupported();
}

Val Story::Impl::CallBinaryList(Fn fn, const Val& a, const Val& b, std::string_view nameView)
{
    if ((fn == Fn::Add || fn == Fn::Subtract) && a.t == Val::T::List && b.t == Val::T::Int) {
        // Each item moves by the integer within its own list; items that fall off are dropped.
        InkList result;
        std::vector<int> origins = Origins(*a.list);
        for (const ListItemRef& item : a.list->items) {
            double target = fn == Fn::Add ? item.value + b.num : item.value - b.num;
            if (std::find(origins.begin(), origins.end(), item.origin) == origins.end()) continue;
            const ListDefinition& def = content.lists[size_t(item.origin)];
            for (size_t k = 0; k < def.items.size(); ++k) {
                if (def.items[k].second == target) {
                    bool present = false;
                    for (const ListItemRef& r : result.items) present |= r.origin == item.origin && r.item == int(k);
                    if (!present) result.items.push_back({item.origin, int(k), def.items[k].second});
                    break;
                }
            }
        }
        return Val::ListOf(std::move(result));
    }
    if ((fn == Fn::And || fn == Fn::Or) && (a.t != Val::T::List || b.t != Val::T::List)) {
        bool x = IsTruthy(a), y = IsTruthy(b);
        return Val::Bool(fn == Fn::And ? (x && y) : (x || y));
    }
    if (a.t == Val::T::List && b.t == Val::T::List) {
        std::vector<Val> args{a, b};
        return CallListOp(fn, args, nameView);
    }
    Throw("Can not call use " + std::string(nameView) + " operation on " + TypeName(a.t) + " and " + TypeName(b.t));
}

Val Story::Impl::CallListOp(Fn fn, std::vector<Val>& args, std::string_view nameView)
{
    const InkList& x = *args[0].list;
    auto contains = [](const InkList& l, const ListItemRef& r) {
        for (const ListItemRef& i : l.items) {
            if (i.origin == r.origin && i.item == r.item) return true;
        }
        return false;
    };
    auto maxItem = [](const InkList& l) {
        const ListItemRef* m = nullptr;
        for (const ListItemRef& i : l.items) {
            if (!m || i.value > m->value) m = &i;
        }
        return m;
    };
    auto minItem = [](const InkList& l) {
        const ListItemRef* m = nullptr;
        for (const ListItemRef& i : l.items) {
            if (!m || i.value < m->value) m = &i;
        }
        return m;
    };
    if (args.size() == 1) {
        switch (fn) {
        case Fn::Not: return Val::Bool(x.items.empty());
        case Fn::Count: return Val::Int(double(x.items.size()));
        case Fn::ValueOfList: {
            const ListItemRef* m = maxItem(x);
            return Val::Int(m ? m->value : 0);
        }
        case Fn::ListMin:
        case Fn::ListMax: {
            const ListItemRef* m = fn == Fn::ListMin ? minItem(x) : maxItem(x);
            InkList out;
            if (m) out.items.push_back(*m);
            return Val::ListOf(std::move(out));
        }
        case Fn::All:
        case Fn::Invert: {
            InkList out;
            for (int origin : Origins(x)) {
                const ListDefinition& def = content.lists[size_t(origin)];
                for (size_t k = 0; k < def.items.size(); ++k) {
                    ListItemRef r{origin, int(k), def.items[k].second};
                    if (fn == Fn::Invert && contains(x, r)) continue;
                    if (!contains(out, r)) out.items.push_back(r);
                }
            }
            return Val::ListOf(std::move(out));
        }
        default: Throw("Cannot perform operation " + std::string(nameView) + " on List");
        }
    }
    const InkList& y = *args[1].list;
    auto containsAll = [&](const InkList& big, const InkList& small) {
        if (small.items.empty() || big.items.empty()) return false;
        for (const ListItemRef& r : small.items) {
            if (!contains(big, r)) return false;
        }
        return true;
    };
    auto equals = [&]() {
        if (x.items.size() != y.items.size()) return false;
        for (const ListItemRef& r : x.items) {
            if (!contains(y, r)) return false;
        }
        return true;
    };
    switch (fn) {
    case Fn::Add: {
        InkList out = x;
        out.originNames = OriginNames(x);
        for (const ListItemRef& r : y.items) {
            bool found = false;
            for (ListItemRef& i : out.items) {
                if (i.origin == r.origin && i.item == r.item) {
                    i.value = r.value;
                    found = true;
                }
            }
            if (!found) out.items.push_back(r);
        }
        return Val::ListOf(std::move(out));
    }
    case Fn::Subtract: {
        InkList out;
        out.originNames = OriginNames(x);
        for (const ListItemRef& r : x.items) {
            if (!contains(y, r)) out.items.push_back(r);
        }
        return Val::ListOf(std::move(out));
    }
    case Fn::Intersect: {
        InkList out;
        for (const ListItemRef& r : x.items) {
            if (contains(y, r)) out.items.push_back(r);
        }
        return Val::ListOf(std::move(out));
    }
    case Fn::Has: return Val::Bool(containsAll(x, y));
    case Fn::Hasnt: return Val::Bool(!containsAll(x, y));
    case Fn::Equal: return Val::Bool(equals());
    case Fn::NotEquals: return Val::Bool(!equals());
    case Fn::Greater:
        if (x.items.empty()) return Val::Bool(false);
        if (y.items.empty()) return Val::Bool(true);
        return Val::Bool(minItem(x)->value > maxItem(y)->value);
    case Fn::GreaterEq:
        if (x.items.empty()) return Val::Bool(false);
        if (y.items.empty()) return Val::Bool(true);
        return Val::Bool(minItem(x)->value >= minItem(y)->value && maxItem(x)->value >= maxItem(y)->value);
    case Fn::Less:
        if (y.items.empty()) return Val::Bool(false);
        if (x.items.empty()) return Val::Bool(true);
        return Val::Bool(maxItem(x)->value < minItem(y)->value);
    case Fn::LessEq:
        if (y.items.empty()) return Val::Bool(false);
        if (x.items.empty()) return Val::Bool(true);
        return Val::Bool(maxItem(x)->value <= maxItem(y)->value && minItem(x)->value <= minItem(y)->value);
    case Fn::And: return Val::Bool(!x.items.empty() && !y.items.empty());
    case Fn::Or: return Val::Bool(!x.items.empty() || !y.items.empty());
    case Fn::Max:
    case Fn::Min: {
        // Not defined on lists by the reference either.
        Throw("Cannot perform operation " + std::string(nameView) + " on List");
    }
    default: Throw("Cannot perform operation " + std::string(nameView) + " on List");
    }
}

// ---- Variables

Val* Story::Impl::RawVariable(std::string_view name, int contextIndex, Val& scratch)
{
    if (contextIndex == 0 || contextIndex == -1) {
        int id = GlobalId(name);
        if (id >= 0) return &globals[size_t(id)];
        // A bare list item name ("red" or "colours.red") reads as a one-item list.
        size_t dot = name.find('.');
        for (size_t li = 0; li < content.lists.size(); ++li) {
            const ListDefinition& def = content.lists[li];
            std::string_view itemName = name;
            if (dot != std::string_view::npos) {
                if (name.substr(0, dot) != def.name) continue;
                itemName = name.substr(dot + 1);
            }
            for (size_t k = 0; k < def.items.size(); ++k) {
                if (def.items[k].first == itemName) {
                    scratch = ListFromItem(int(li), int(k), def.items[k].second);
                    return &scratch;
                }
            }
        }
    }
    auto& elements = st.Elements();
    if (contextIndex == -1) contextIndex = int(elements.size());
    if (contextIndex < 1 || size_t(contextIndex) > elements.size()) return nullptr;
    return elements[size_t(contextIndex - 1)].Temp(name);
}

Val Story::Impl::GetVariable(std::string_view name, int contextIndex)
{
    Val scratch;
    Val* v = RawVariable(name, contextIndex, scratch);
    // Follow reference parameters to what they point at.
    for (int hops = 0; v && v->t == Val::T::VarPtr; ++hops) {
        if (hops > 1000) Throw("variable pointer loop at " + std::string(name));
        std::string_view pointedName = v->s;
        int ctx = v->ctx;
        Val scratch2;
        v = RawVariable(pointedName, ctx, scratch2);
        if (v && v == &scratch2) return scratch2;
    }
    if (!v) return Val{};
    return *v;
}

int Story::Impl::ContextForVariableNamed(std::string_view name)
{
    if (st.CurrentElement().Temp(name)) return int(st.Elements().size());
    return 0;
}

void Story::Impl::SetTemporary(std::string_view name, Val value, bool declareNew, int contextIndex)
{
    auto& elements = st.Elements();
    if (contextIndex == -1) contextIndex = int(elements.size());
    if (contextIndex < 1 || size_t(contextIndex) > elements.size()) Throw("Could not find temporary variable to set: " + std::string(name));
    Element& e = elements[size_t(contextIndex - 1)];
    Val* existing = e.Temp(name);
    if (!declareNew && !existing) Throw("Could not find temporary variable to set: " + std::string(name));
    if (existing) {
        RetainListOriginsForAssignment(*existing, value);
        *existing = std::move(value);
    } else {
        e.temps.emplace_back(name, std::move(value));
    }
}

void Story::Impl::Assign(const Obj* assign, Val value)
{
    std::string_view name = assign->text;
    bool isGlobal = assign->flags & 1;
    bool isNew = assign->flags & 2;
    int contextIndex = -1;
    bool setGlobal = isNew ? isGlobal : CachedGlobal(assign) >= 0;
    if (isNew) {
        if (value.t == Val::T::VarPtr) {
            // Resolve a reference parameter to the variable it finally names.
            int ctx = value.ctx;
            if (ctx == -1) ctx = GlobalId(value.s) >= 0 ? 0 : int(st.Elements().size()) - 1;
            Val scratch;
            Val* pointed = RawVariable(value.s, ctx, scratch);
            if (pointed && pointed->t == Val::T::VarPtr) {
                value = *pointed;
            } else {
                value.ctx = ctx;
            }
        }
    } else {
        for (int hops = 0;; ++hops) {
            if (hops > 1000) Throw("variable pointer loop at " + std::string(name));
            Val scratch;
            Val* existing = RawVariable(name, contextIndex, scratch);
            if (!existing || existing->t != Val::T::VarPtr) break;
            name = existing->s;
            contextIndex = existing->ctx;
            setGlobal = contextIndex == 0;
        }
    }
    if (setGlobal) {
        int id = name == assign->text ? CachedGlobal(assign) : GlobalId(name);
        if (id < 0) {
            id = int(globals.size());
            globals.emplace_back();
            globalNames.emplace_back(name);
            globalIds.emplace(std::string(name), id);
        }
        SetGlobal(id, std::move(value));
    } else {
        SetTemporary(name, std::move(value), isNew, contextIndex);
    }
}

// ===================================================================== 6. Stepping

void Story::Impl::VisitContainer(Container* c, bool atStart)
{
    if (!c->CountingAtStartOnly() || atStart) {
        if (c->VisitsCounted()) IncrementVisitCount(c);
        if (c->TurnsCounted()) RecordTurnIndexVisit(c);
    }
}

void Story::Impl::VisitChangedContainersDueToDivert()
{
    Pointer previous = st.CurrentThread().previousPointer;
    Pointer pointer = st.CurrentPointer();
    if (pointer.IsNull() || pointer.i == -1) return;
    prevContainers.clear();
    if (!previous.IsNull()) {
        Obj* resolved = previous.Resolve();
        Container* ancestor = resolved && resolved->kind == ObjKind::Container ? static_cast<Container*>(resolved) : previous.c;
        while (ancestor) {
            prevContainers.push_back(ancestor);
            ancestor = ancestor->parent;
        }
    }
    Obj* child = pointer.Resolve();
    if (!child) return;
    Container* ancestor = child->parent;
    bool allChildrenEnteredAtStart = true;
    while (ancestor && (std::find(prevContainers.begin(), prevContainers.end(), ancestor) == prevContainers.end() ||
                        ancestor->CountingAtStartOnly())) {
        bool enteringAtStart = !ancestor->content.empty() && child == ancestor->content[0] && allChildrenEnteredAtStart;
        if (!enteringAtStart) allChildrenEnteredAtStart = false;
        VisitContainer(ancestor, enteringAtStart);
        child = ancestor;
        ancestor = ancestor->parent;
    }
}

void Story::Impl::Step()
{
    Pointer pointer = st.CurrentPointer();
    if (pointer.IsNull()) return;
    // Step into containers, down to the first piece of content.
    Obj* resolved = pointer.Resolve();
    while (resolved && resolved->kind == ObjKind::Container) {
        Container* c = static_cast<Container*>(resolved);
        VisitContainer(c, true);
        if (c->content.empty()) break;
        pointer = Pointer::StartOf(c);
        resolved = pointer.Resolve();
    }
    st.CurrentPointer() = pointer;
    Obj* obj = pointer.Resolve();
    bool isLogicOrFlow = PerformLogicAndFlowControl(obj);
    if (st.CurrentPointer().IsNull()) return;
    bool addToStream = !isLogicOrFlow && obj && obj->kind != ObjKind::Container;
    if (obj && obj->kind == ObjKind::ChoicePoint) {
        ProcessChoice(obj);
        addToStream = false;
    }
    if (addToStream) {
        Val v;
        switch (obj->kind) {
        case ObjKind::Text: v = Val::View(Val::T::Str, obj->text); break;
        case ObjKind::Glue: v = Val::Marker(Val::T::Glue); break;
        case ObjKind::Int: v = Val::Int(obj->number); break;
        case ObjKind::Float: v = Val::Float(obj->number); break;
        case ObjKind::Bool: v = Val::Bool(obj->number != 0); break;
        case ObjKind::DivertTargetLit:
            v.t = Val::T::Divert;
            v.s = obj->text;
            break;
        case ObjKind::VarPointerLit:
            v.t = Val::T::VarPtr;
            v.s = obj->text;
            v.ctx = obj->aux == -1 ? ContextForVariableNamed(obj->text) : obj->aux;
            break;
        case ObjKind::ListLit: {
            Val l;
            l.t = Val::T::List;
            l.list = std::make_shared<const InkList>(content.literalLists[size_t(obj->aux)]);
            v = std::move(l);
            break;
        }
        case ObjKind::LegacyTag:
            v.t = Val::T::Tag;
            v.s = obj->text;
            break;
        case ObjKind::Void: v = Val::Marker(Val::T::Void); break;
        default: break;
        }
        if (st.InExpressionEvaluation()) PushEval(std::move(v));
        else PushToOutput(std::move(v));
    }
    NextContent();
    if (obj && obj->kind == ObjKind::Command && Cmd(obj->code) == Cmd::StartThread) PushThread();
}

bool Story::Impl::IncrementContentPointer()
{
    bool success = true;
    Pointer pointer = st.CurrentPointer();
    ++pointer.i;
    while (size_t(pointer.i) >= pointer.c->content.size()) {
        success = false;
        Container* ancestor = pointer.c->parent;
        if (!ancestor) break;
        int index = pointer.c->index;
        if (index < 0 || size_t(index) >= ancestor->content.size() || ancestor->content[size_t(index)] != pointer.c) break;
        pointer = {ancestor, index + 1};
        success = true;
    }
    if (!success) pointer = Pointer{};
    st.CurrentPointer() = pointer;
    return success;
}

void Story::Impl::NextContent()
{
    st.CurrentThread().previousPointer = st.CurrentPointer();
    if (!st.divertedPointer.IsNull()) {
        st.CurrentPointer() = st.divertedPointer;
        st.divertedPointer = Pointer{};
        VisitChangedContainersDueToDivert();
        if (!st.CurrentPointer().IsNull()) return;
    }
    if (!IncrementContentPointer()) {
        bool didPop = false;
        if (st.CanPop(PushPop::Function)) {
            PopCallStack(true, PushPop::Function);
            if (st.InExpressionEvaluation()) PushEval(Val::Marker(Val::T::Void));
            didPop = true;
        } else if (st.CanPopThread()) {
            PopThread();
            didPop = true;
        } else {
            TryExitFunctionEvaluationFromGame();
        }
        if (didPop && !st.CurrentPointer().IsNull()) NextContent();
    }
}

bool Story::Impl::PerformLogicAndFlowControl(const Obj* obj)
{
    if (!obj) return false;
    switch (obj->kind) {
    case ObjKind::Divert: {
        if (obj->flags & 1) {
            Val condition = PopEval();
            if (!IsTruthy(condition)) return true;
        }
        DivertKind kind = DivertKind(obj->code);
        if (obj->flags & 2) {
            Val target = GetVariable(obj->text);
            if (target.t == Val::T::Null) {
                Throw("Tried to divert using a target from a variable that could not be found (" + std::string(obj->text) + ")");
            }
            if (target.t != Val::T::Divert) {
                std::string message = "Tried to divert to a target from a variable, but the variable (" + std::string(obj->text) +
                                      ") didn't contain a divert target, it ";
                if (target.t == Val::T::Int && target.num == 0) message += "was empty/null (the value 0).";
                else message += "contained '" + ValText(target) + "'.";
                Throw(message);
            }
            st.divertedPointer = PointerAtPath(target.s);
        } else if (kind == DivertKind::External) {
            CallExternal(std::string(obj->text), obj->aux);
            return true;
        } else {
            ResolveStatic(obj);
            if (obj->resolved == 1) {
                st.divertedPointer = obj->targetIndex >= 0 ? Pointer{obj->target, obj->targetIndex} : Pointer::StartOf(obj->target);
            } else {
                st.divertedPointer = Pointer{};
            }
        }
        if (kind == DivertKind::Function) PushCallStack(PushPop::Function, 0, int(st.output.size()));
        else if (kind == DivertKind::Tunnel) PushCallStack(PushPop::Tunnel, 0, int(st.output.size()));
        if (st.divertedPointer.IsNull()) Throw("Divert resolution failed: " + std::string(obj->text));
        return true;
    }
    case ObjKind::Command: PerformCommand(Cmd(obj->code)); return true;
    case ObjKind::VarAssign: {
        Val value = PopEval();
        Assign(obj, std::move(value));
        return true;
    }
    case ObjKind::VarRef: {
        // Globals shadow temporaries of the same name, so a global found once is found always.
        int slot = CachedGlobal(obj);
        Val value = slot >= 0 && globals[size_t(slot)].t != Val::T::VarPtr ? globals[size_t(slot)] : GetVariable(obj->text);
        if (value.t == Val::T::Null) {
            Warning("Variable not found: '" + std::string(obj->text) +
                    "'. Using default value of 0 (false). This can happen with temporary variables if the declaration hasn't yet been hit. "
                    "Globals are always given a default value on load if a value doesn't exist in the save state.");
            value = Val::Int(0);
        }
        PushEval(std::move(value));
        return true;
    }
    case ObjKind::ReadCountRef: {
        ResolveStatic(obj);
        if (obj->resolved != 1 || obj->targetIndex >= 0) Throw("Read count target not found: " + std::string(obj->text));
        PushEval(Val::Int(VisitCount(obj->target)));
        return true;
    }
    case ObjKind::Native: {
        Val result = CallNative(Fn(obj->code), obj->aux, obj->text);
        PushEval(std::move(result));
        return true;
    }
    default: return false;
    }
}

void Story::Impl::PerformCommand(Cmd cmd)
{
    switch (cmd) {
    case Cmd::EvalStart:
        if (st.InExpressionEvaluation()) Throw("Already in expression evaluation?");
        st.CurrentElement().inExpressionEvaluation = true;
        break;
    case Cmd::EvalEnd:
        if (!st.InExpressionEvaluation()) Throw("Not in expression evaluation mode");
        st.CurrentElement().inExpressionEvaluation = false;
        break;
    case Cmd::EvalOutput:
        if (!st.evalStack.empty()) {
            Val output = PopEval();
            if (output.t != Val::T::Void) PushToOutput(Val::Str(ValText(output)));
        }
        break;
    case Cmd::NoOp: break;
    case Cmd::Duplicate:
        if (st.evalStack.empty()) Throw("nothing to duplicate on the evaluation stack");
        PushEval(st.evalStack.back());
        break;
    case Cmd::PopEvaluatedValue: PopEval(); break;
    case Cmd::PopFunction:
    case Cmd::PopTunnel: {
        PushPop popType = cmd == Cmd::PopFunction ? PushPop::Function : PushPop::Tunnel;
        Val overrideTarget;
        if (popType == PushPop::Tunnel) {
            Val popped = PopEval();
            if (popped.t == Val::T::Divert) overrideTarget = std::move(popped);
        }
        if (TryExitFunctionEvaluationFromGame()) break;
        if (st.CurrentElement().type != popType || !st.CanPop()) {
            auto describe = [](PushPop t) {
                return t == PushPop::Function ? std::string("function return statement (~ return)")
                                              : std::string("tunnel onwards statement (->->)");
            };
            std::string expected = describe(st.CurrentElement().type);
            if (!st.CanPop()) expected = "end of flow (-> END or choice)";
            Throw("Found " + describe(popType) + ", when expected " + expected);
        }
        PopCallStack();
        if (overrideTarget.t == Val::T::Divert) st.divertedPointer = PointerAtPath(overrideTarget.s);
        break;
    }
    case Cmd::BeginString:
        PushToOutput(Val::Marker(Val::T::BeginString));
        st.CurrentElement().inExpressionEvaluation = false;
        break;
    case Cmd::BeginTag: PushToOutput(Val::Marker(Val::T::BeginTag)); break;
    case Cmd::EndTag:
        if (InStringEvaluation()) {
            // A tag inside choice text goes onto the evaluation stack for the choice to collect.
            std::string text;
            size_t i = st.output.size();
            std::vector<const std::string_view*> parts;
            while (i-- > 0) {
                const Val& o = st.output[i];
                if (o.t == Val::T::BeginTag) break;
                if (o.IsControl()) Throw("Unexpected ControlCommand while extracting tag from choice");
                if (o.t == Val::T::Str) parts.push_back(&o.s);
            }
            for (size_t k = parts.size(); k-- > 0;) text += *parts[k];
            st.output.resize(i == SIZE_MAX ? 0 : i);
            RescanMarkers();
            Val tag;
            tag.t = Val::T::Tag;
            tag.SetText(CleanWhitespace(text));
            PushEval(std::move(tag));
        } else {
            PushToOutput(Val::Marker(Val::T::EndTag));
        }
        break;
    case Cmd::EndString: {
        size_t i = st.output.size();
        std::vector<Val> retained;
        std::vector<const std::string_view*> parts;
        while (i-- > 0) {
            const Val& o = st.output[i];
            if (o.t == Val::T::BeginString) break;
            if (o.t == Val::T::Tag) retained.push_back(o);
            if (o.t == Val::T::Str) parts.push_back(&o.s);
        }
        std::string text;
        for (size_t k = parts.size(); k-- > 0;) text += *parts[k];
        CountStringBytes(text.size());
        st.output.resize(i == SIZE_MAX ? 0 : i);
        RescanMarkers();
        for (size_t k = retained.size(); k-- > 0;) PushToOutput(std::move(retained[k]));
        st.CurrentElement().inExpressionEvaluation = true;
        PushEval(Val::Str(std::move(text)));
        break;
    }
    case Cmd::ChoiceCount: PushEval(Val::Int(double(st.choices.size()))); break;
    case Cmd::Turns: PushEval(Val::Int(st.turnIndex + 1)); break;
    case Cmd::TurnsSince:
    case Cmd::ReadCount: {
        Val target = PopEval();
        if (target.t != Val::T::Divert) {
            std::string extra;
            if (target.t == Val::T::Int) extra = ". Did you accidentally pass a read count ('knot_name') instead of a target ('-> knot_name')?";
            Throw("TURNS_SINCE / READ_COUNT expected a divert target (knot, stitch, label name), but saw " + ValText(target) + extra);
        }
        bool approximate = false;
        Container* c = ResolveContainerPath(content.root, target.s, false, approximate);
        int count;
        if (!approximate) {
            count = cmd == Cmd::TurnsSince ? TurnsSince(c) : VisitCount(c);
        } else {
            count = cmd == Cmd::TurnsSince ? -1 : 0;
            Warning(std::string("Failed to find container for ") + (cmd == Cmd::TurnsSince ? "TURNS_SINCE" : "READ_COUNT") +
                    " lookup at " + std::string(target.s));
        }
        PushEval(Val::Int(count));
        break;
    }
    case Cmd::Random: {
        Val maxValue = PopEval();
        Val minValue = PopEval();
        if (minValue.t != Val::T::Int) Throw("Invalid value for minimum parameter of RANDOM(min, max)");
        if (maxValue.t != Val::T::Int) Throw("Invalid value for maximum parameter of RANDOM(min, max)");
        double range = maxValue.num - minValue.num + 1;
        if (!std::isfinite(range) || range > 9007199254740991.0) {
            range = 9007199254740991.0;
            Throw("RANDOM was called with a range that exceeds the size that ink numbers can use.");
        }
        if (range <= 0) {
            Throw("RANDOM was called with minimum as " + NumberToText(minValue.num) + " and maximum as " +
                  NumberToText(maxValue.num) + ". The maximum must be larger");
        }
        double seed = st.storySeed + st.previousRandom;
        double next = NextRandom(seed);
        PushEval(Val::Int(std::fmod(next, range) + minValue.num));
        st.previousRandom = next;
        break;
    }
    case Cmd::SeedRandom: {
        Val seed = PopEval();
        if (seed.t != Val::T::Int) Throw("Invalid value passed to SEED_RANDOM");
        st.storySeed = seed.num;
        st.previousRandom = 0;
        PushEval(Val::Marker(Val::T::Void));
        break;
    }
    case Cmd::VisitIndex: PushEval(Val::Int(VisitCount(st.CurrentPointer().c) - 1)); break;
    case Cmd::SequenceShuffleIndex: PushEval(Val::Int(NextSequenceShuffleIndex())); break;
    case Cmd::StartThread: break; // the step pushes the thread once the pointer has moved on
    case Cmd::Done:
        if (st.CanPopThread()) {
            PopThread();
        } else {
            st.didSafeExit = true;
            st.CurrentPointer() = Pointer{};
        }
        break;
    case Cmd::End: ForceEnd(); break;
    case Cmd::ListFromInt: {
        Val intValue = PopEval();
        Val listName = PopEval();
        if (intValue.t != Val::T::Int) Throw("Passed non-integer when creating a list element from a numerical value.");
        int origin = content.ListIndex(listName.s);
        if (listName.t != Val::T::Str || origin < 0) Throw("Failed to find LIST called " + std::string(listName.s));
        const ListDefinition& def = content.lists[size_t(origin)];
        Val result = Val::ListOf(InkList{});
        for (size_t k = 0; k < def.items.size(); ++k) {
            if (def.items[k].second == intValue.num) {
                result = ListFromItem(origin, int(k), def.items[k].second);
                break;
            }
        }
        PushEval(std::move(result));
        break;
    }
    case Cmd::ListRange: {
        Val maxBound = PopEval();
        Val minBound = PopEval();
        Val target = PopEval();
        auto isBound = [](const Val& v) { return v.t == Val::T::Int || v.t == Val::T::Float || v.t == Val::T::List || v.t == Val::T::Bool; };
        if (target.t != Val::T::List || !isBound(minBound) || !isBound(maxBound)) {
            Throw("Expected list, minimum and maximum for LIST_RANGE");
        }
        const InkList& list = *target.list;
        InkList out;
        if (!list.items.empty()) {
            double minValue = 0, maxValue = 2147483647.0;
            if (minBound.t == Val::T::Int) minValue = minBound.num;
            else if (minBound.t == Val::T::List && !minBound.list->items.empty()) {
                minValue = INT_MAX;
                for (const ListItemRef& r : minBound.list->items) minValue = std::min(minValue, double(r.value));
            }
            if (maxBound.t == Val::T::Int) maxValue = maxBound.num;
            else if (maxBound.t == Val::T::List && !maxBound.list->items.empty()) {
                maxValue = INT_MIN;
                for (const ListItemRef& r : maxBound.list->items) maxValue = std::max(maxValue, double(r.value));
            }
            out.originNames = OriginNames(list);
            std::vector<ListItemRef> ordered = list.items;
            std::stable_sort(ordered.begin(), ordered.end(), [&](const ListItemRef& a, const ListItemRef& b) {
                if (a.value != b.value) return a.value < b.value;
                return content.lists[size_t(a.origin)].name < content.lists[size_t(b.origin)].name;
            });
            for (const ListItemRef& r : ordered) {
                if (r.value >= minValue && r.value <= maxValue) out.items.push_back(r);
            }
        }
        PushEval(Val::ListOf(std::move(out)));
        break;
    }
    case Cmd::ListRandom: {
        Val listValue = PopEval();
        if (listValue.t != Val::T::List) Throw("Expected list for LIST_RANDOM");
        const InkList& list = *listValue.list;
        InkList out;
        if (!list.items.empty()) {
            double seed = st.storySeed + st.previousRandom;
            double next = NextRandom(seed);
            size_t index = size_t(std::fmod(next, double(list.items.size())));
            out.items.push_back(list.items[index]);
            st.previousRandom = next;
        }
        PushEval(Val::ListOf(std::move(out)));
        break;
    }
    }
}

std::string Story::Impl::PopChoiceStringAndTags(std::vector<std::string>& tags)
{
    Val text = PopEval();
    if (text.t != Val::T::Str) Throw("choice text must be a string");
    while (!st.evalStack.empty() && st.evalStack.back().t == Val::T::Tag) {
        tags.insert(tags.begin(), std::string(PopEval().s));
    }
    return std::string(text.s);
}

void Story::Impl::ProcessChoice(const Obj* point)
{
    bool show = true;
    if (point->flags & kHasCondition) {
        Val condition = PopEval();
        if (!IsTruthy(condition)) show = false;
    }
    std::string startText, choiceOnlyText;
    std::vector<std::string> tags;
    if (point->flags & kHasChoiceOnlyContent) choiceOnlyText = PopChoiceStringAndTags(tags);
    if (point->flags & kHasStartContent) startText = PopChoiceStringAndTags(tags);
    ResolveStatic(point);
    if (point->resolved != 1) Throw("Choice target not found: " + std::string(point->text));
    Pointer target{point->target, point->targetIndex};
    if (point->flags & kOnceOnly) {
        if (target.i >= 0) Throw("a choice must target a container: " + std::string(point->text));
        if (VisitCount(target.c) > 0) show = false;
    }
    if (!show) return;
    if (st.choices.size() >= kMaxChoices) Throw("too many choices at once");
    ChoiceRecord choice;
    choice.target = target;
    choice.targetPath = target.c->Path();
    choice.invisibleDefault = point->flags & kInvisibleDefault;
    choice.thread = std::make_shared<const Thread>(ForkThread());
    choice.tags = std::move(tags);
    std::string text = startText + choiceOnlyText;
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    choice.text = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    st.choices.push_back(std::move(choice));
}

void Story::Impl::CallExternal(const std::string& name, int arguments)
{
    auto it = externals.find(name);
    if (it != externals.end() && !it->second.lookaheadSafe && snapshot) {
        // Not safe to run ahead of the line: stop the lookahead here.
        sawLookaheadUnsafeFunctionAfterNewline = true;
        return;
    }
    if (it == externals.end()) {
        if (allowFallbacks) {
            Container* fallback = content.root->Named(name);
            if (!fallback) {
                ThrowPlain("Trying to call EXTERNAL function '" + name + "' which has not been bound, and fallback ink function could not be found.");
            }
            PushCallStack(PushPop::Function, 0, int(st.output.size()));
            st.divertedPointer = Pointer::StartOf(fallback);
            return;
        }
        ThrowPlain("Trying to call EXTERNAL function '" + name + "' which has not been bound (and ink fallbacks disabled).");
    }
    if (int(st.evalStack.size()) < arguments) Throw("not enough arguments on the evaluation stack for " + name);
    std::vector<Value> args(static_cast<size_t>(arguments));
    for (int i = arguments - 1; i >= 0; --i) args[size_t(i)] = ToPublic(PopEval());
    ExternalFunction function = it->second.function;
    Value result = function(args);
    if (result.kind == Value::Kind::Null) PushEval(Val::Marker(Val::T::Void));
    else PushEval(FromPublic(result));
}

int Story::Impl::NextSequenceShuffleIndex()
{
    Val count = PopEval();
    if (count.t != Val::T::Int) Throw("expected number of elements in sequence for shuffle index");
    Container* sequence = st.CurrentPointer().c;
    double elements = count.num;
    Val seqCountValue = PopEval();
    if (seqCountValue.t != Val::T::Int) Throw("expected a sequence count for shuffle index");
    if (elements <= 0 || elements > 100000) Throw("bad number of elements in a shuffle");
    double seqCount = seqCountValue.num;
    double loopIndex = std::floor(seqCount / elements);
    double iterationIndex = std::fmod(seqCount, elements);
    double hash = 0;
    for (unsigned char c : sequence->Path()) hash += c;
    double seed = hash + loopIndex + st.storySeed;
    // One generator for the whole draw: each pick reseeds from the previous number.
    double s = std::fmod(seed, 2147483647.0);
    if (s <= 0) s += 2147483646.0;
    std::vector<int> unpicked;
    for (int i = 0; i < int(elements); ++i) unpicked.push_back(i);
    for (int i = 0; i <= int(iterationIndex); ++i) {
        s = std::fmod(s * 48271.0, 2147483647.0);
        size_t chosen = size_t(std::fmod(s, double(unpicked.size())));
        int chosenIndex = unpicked[chosen];
        unpicked.erase(unpicked.begin() + long(chosen));
        if (i == int(iterationIndex)) return chosenIndex;
    }
    Throw("shuffle index out of range");
}

void Story::Impl::ChoosePathPointer(Pointer p, bool incrementTurn)
{
    st.choices.clear();
    if (!p.IsNull() && p.i == -1) p.i = 0;
    st.CurrentPointer() = p;
    if (incrementTurn) ++st.turnIndex;
    VisitChangedContainersDueToDivert();
}

bool Story::Impl::TryFollowDefaultInvisibleChoice()
{
    if (st.choices.empty()) return false;
    for (const ChoiceRecord& c : st.choices) {
        if (!c.invisibleDefault) return false;
    }
    ChoiceRecord choice = st.choices[0];
    st.threads.clear();
    st.threads.push_back(*choice.thread);
    if (snapshot) {
        Thread forked = ForkThread();
        st.threads.back() = std::move(forked);
    }
    ChoosePathPointer(choice.target, false);
    return true;
}

void Story::Impl::VisitExternals(Container* root, std::vector<std::string>& missing)
{
    // Iterative walk: depth is the story's to choose.
    std::vector<Container*> todo{root};
    while (!todo.empty()) {
        Container* c = todo.back();
        todo.pop_back();
        std::vector<Container*> next;
        for (Obj* o : c->content) {
            if (o->kind == ObjKind::Container) {
                if (static_cast<Container*>(o)->name.empty()) next.push_back(static_cast<Container*>(o));
            } else if (o->kind == ObjKind::Divert && DivertKind(o->code) == DivertKind::External) {
                if (externals.count(std::string(o->text))) continue;
                if (allowFallbacks && content.root->Named(o->text)) continue;
                if (std::find(missing.begin(), missing.end(), o->text) == missing.end()) missing.emplace_back(o->text);
            }
        }
        for (auto& [name, child] : c->named) next.push_back(child);
        // Visit in authored order.
        for (size_t i = next.size(); i-- > 0;) todo.push_back(next[i]);
    }
}

// ===================================================================== 7. Continue

bool Story::Impl::ContinueSingleStep()
{
    if (++steps > kStepBudget) {
        ThrowPlain("the story ran " + std::to_string(kStepBudget) + " steps without finishing a line (a loop with no output?)");
    }
    Step();
    if (!CanContinue() && !st.ElementIsEvaluateFromGame()) TryFollowDefaultInvisibleChoice();
    if (!InStringEvaluation()) {
        if (snapshot) {
            // Did the content after the newline extend the line, or remove the newline (glue)?
            const std::string& previous = snapshotText;
            const std::string& current = CurrentText();
            size_t previousTags = snapshotTags;
            size_t currentTags = tagsDirty ? CurrentTagCount() : tagsCache.size();
            bool newlineStillExists = current.size() >= previous.size() && !previous.empty() &&
                                      current[previous.size() - 1] == '\n';
            enum { NoChange, Extended, Removed } change = NoChange;
            if (previousTags == currentTags && previous.size() == current.size() && newlineStillExists) {
                change = NoChange;
            } else if (!newlineStillExists) {
                change = Removed;
            } else if (currentTags > previousTags) {
                change = Extended;
            } else {
                for (size_t i = previous.size(); i < current.size(); ++i) {
                    if (current[i] != ' ' && current[i] != '\t') {
                        change = Extended;
                        break;
                    }
                }
            }
            if (change == Extended || sawLookaheadUnsafeFunctionAfterNewline) {
                RestoreSnapshot();
                return true;
            }
            if (change == Removed) DiscardSnapshot();
        }
        if (OutputStreamEndsInNewline()) {
            if (CanContinue()) {
                if (!snapshot) TakeSnapshot();
            } else {
                DiscardSnapshot();
            }
        }
    }
    return false;
}

void Story::Impl::Notify(const std::string& name, const Val& value)
{
    Value publicValue = ToPublic(value);
    // Copy: an observer may add or remove observers.
    std::vector<Observer> current = observers;
    for (const Observer& o : current) {
        if (o.name == name) o.fn(name, publicValue);
    }
}

void Story::Impl::EndBatch()
{
    batchObserving = false;
    std::vector<std::string> changed = std::move(batchChanged);
    batchChanged.clear();
    for (const std::string& name : changed) {
        int id = GlobalId(name);
        if (id >= 0) Notify(name, globals[size_t(id)]);
    }
}

void Story::Impl::ContinueInternal(bool validate)
{
    if (validate && !validatedExternals) {
        std::vector<std::string> missing;
        VisitExternals(content.root, missing);
        if (!missing.empty()) {
            std::string names;
            for (size_t i = 0; i < missing.size(); ++i) names += (i ? ", '" : "'") + missing[i] + "'";
            std::string message = std::string("Error: Missing function binding for external") + (missing.size() > 1 ? "s" : "") +
                                  ": " + names + " " +
                                  (allowFallbacks ? ", and no fallback ink function found." : " (ink fallbacks disabled)");
            throw StoryError(message);
        }
        validatedExternals = true;
    }
    if (HasError()) throw StoryError(errors.front());
    if (!CanContinue()) throw StoryError("Can't continue - should check canContinue before calling Continue");
    ++recursiveContinueCount;
    st.didSafeExit = false;
    ResetOutput();
    if (recursiveContinueCount == 1) {
        batchObserving = true;
        steps = 0;
        stringBytes = 0;
    }
    sawLookaheadUnsafeFunctionAfterNewline = false;
    try {
        bool endsInNewline = false;
        do {
            try {
                endsInNewline = ContinueSingleStep();
            } catch (Fault& f) {
                if (f.plain) throw;
                AddError(f.message);
                break;
            }
            if (endsInNewline) break;
        } while (CanContinue());
        if (endsInNewline || !CanContinue()) {
            if (snapshot) RestoreSnapshot();
            if (!CanContinue()) {
                if (st.CanPopThread()) AddError("Thread available to pop, threads should always be flat by the end of evaluation?");
                if (st.choices.empty() && !st.didSafeExit && !inTemporaryEvaluation) {
                    if (st.CanPop(PushPop::Tunnel)) AddError("unexpectedly reached end of content. Do you need a '->->' to return from a tunnel?");
                    else if (st.CanPop(PushPop::Function)) AddError("unexpectedly reached end of content. Do you need a '~ return'?");
                    else if (!st.CanPop()) AddError("ran out of content. Do you need a '-> DONE' or '-> END'?");
                    else AddError("unexpectedly reached end of content for unknown reason. Please debug compiler!");
                }
            }
            st.didSafeExit = false;
            sawLookaheadUnsafeFunctionAfterNewline = false;
        }
    } catch (Fault& f) {
        --recursiveContinueCount;
        if (snapshot) DiscardSnapshot();
        // A plain fault leaves the story unusable, as the reference leaves it.
        AddError(f.message);
        errors.back() = f.message;
        if (recursiveContinueCount == 0) batchObserving = false;
        throw StoryError(f.message);
    } catch (...) {
        --recursiveContinueCount;
        if (snapshot) DiscardSnapshot();
        if (recursiveContinueCount == 0) batchObserving = false;
        throw;
    }
    --recursiveContinueCount;
    if (recursiveContinueCount == 0) EndBatch();
    if (HasError()) throw StoryError(errors.front());
}

void Story::Impl::ResetState()
{
    st = FlowState{};
    snapshot = false;
    journal.clear();
    errors.clear();
    warnings.clear();
    ResetCallStack();
    globals.clear();
    globalNames.clear();
    globalIds.clear();
    globalsDeclared = false;
    visits.assign(size_t(content.countSlots), 0);
    turns.assign(size_t(content.countSlots), INT_MIN);
    OutputDirty();
    ResetGlobals();
}

void Story::Impl::ResetGlobals()
{
    Container* decl = content.root->Named("global decl");
    if (!decl) return;
    Pointer original = st.CurrentPointer();
    ChoosePathPointer(Pointer::StartOf(decl), false);
    try {
        ContinueInternal(false);
    } catch (const StoryError&) {
        // The declarations themselves failed: keep the error, the story cannot play.
        st.CurrentPointer() = Pointer{};
        return;
    }
    ResetCallStack();
    st.CurrentPointer() = original;
    ResetOutput();
    globalsDeclared = true;
    OutputDirty();
}

// ---- Public values

Value Story::Impl::ToPublic(const Val& v) const
{
    Value out;
    switch (v.t) {
    case Val::T::Int:
        out.kind = Value::Kind::Int;
        out.intValue = std::isfinite(v.num) ? int(std::max(-2147483648.0, std::min(2147483647.0, v.num))) : (v.num > 0 ? INT_MAX : INT_MIN);
        break;
    case Val::T::Float:
        out.kind = Value::Kind::Float;
        out.floatValue = float(v.num);
        break;
    case Val::T::Bool:
        out.kind = Value::Kind::Bool;
        out.boolValue = v.num != 0;
        break;
    case Val::T::Str:
        out.kind = Value::Kind::String;
        out.text = v.s;
        break;
    case Val::T::Divert:
        out.kind = Value::Kind::DivertTarget;
        out.text = v.s;
        break;
    case Val::T::List: {
        out.kind = Value::Kind::List;
        for (const ListItemRef& r : v.list->items) {
            const ListDefinition& def = content.lists[size_t(r.origin)];
            out.listItems.push_back({def.name, def.items[size_t(r.item)].first, r.value});
        }
        std::stable_sort(out.listItems.begin(), out.listItems.end(), [](const ListItem& a, const ListItem& b) {
            if (a.value != b.value) return a.value < b.value;
            return a.originName < b.originName;
        });
        for (int o : Origins(*v.list)) out.listOrigins.push_back(content.lists[size_t(o)].name);
        break;
    }
    default: break;
    }
    return out;
}

Val Story::Impl::FromPublic(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Int: return Val::Int(v.intValue);
    case Value::Kind::Float: return Val::Float(double(v.floatValue));
    case Value::Kind::Bool: return Val::Bool(v.boolValue);
    case Value::Kind::String: return Val::Str(v.text);
    case Value::Kind::DivertTarget: {
        Val d;
        d.t = Val::T::Divert;
        d.SetText(v.text);
        return d;
    }
    case Value::Kind::List: {
        InkList list;
        for (const ListItem& item : v.listItems) {
            int origin = content.ListIndex(item.originName);
            if (origin < 0) throw StoryError("unknown list '" + item.originName + "'");
            const ListDefinition& def = content.lists[size_t(origin)];
            int found = -1;
            for (size_t k = 0; k < def.items.size(); ++k) {
                if (def.items[k].first == item.itemName) found = int(k);
            }
            if (found < 0) throw StoryError("unknown list item '" + item.originName + "." + item.itemName + "'");
            list.items.push_back({origin, found, def.items[size_t(found)].second});
        }
        for (const std::string& name : v.listOrigins) {
            int origin = content.ListIndex(name);
            if (origin >= 0) list.originNames.push_back(origin);
        }
        return Val::ListOf(std::move(list));
    }
    default: return Val{};
    }
}

// ===================================================================== 8. Public API

Story::Story(std::string_view json) : impl(std::make_unique<Impl>())
{
    std::string error = impl->content.Load(json);
    if (!error.empty()) throw StoryError(error);
    impl->ResetState();
}

Story::~Story() = default;

bool Story::CanContinue() const { return impl->CanContinue(); }

std::string Story::Continue()
{
    impl->ContinueInternal(true);
    return impl->CurrentText();
}

std::string Story::ContinueMaximally()
{
    // A story that talks forever would otherwise grow this text without bound.
    std::string text;
    long totalSteps = 0;
    while (CanContinue()) {
        text += Continue();
        totalSteps += impl->steps;
        if (totalSteps > kStepBudget || text.size() > kMaxStringLength) {
            throw StoryError("the story ran too long without reaching a choice or an end");
        }
    }
    return text;
}

const std::string& Story::CurrentText() const { return impl->CurrentText(); }

const std::vector<std::string>& Story::CurrentTags() const { return impl->CurrentTags(); }

const std::vector<Choice>& Story::CurrentChoices() const
{
    auto& cache = impl->choicesCache;
    cache.clear();
    if (impl->CanContinue()) return cache;
    for (const ChoiceRecord& c : impl->st.choices) {
        if (c.invisibleDefault) continue;
        Choice choice;
        choice.text = c.text;
        choice.index = int(cache.size());
        choice.tags = c.tags;
        cache.push_back(std::move(choice));
    }
    return cache;
}

void Story::ChooseChoiceIndex(int index)
{
    const std::vector<Choice>& choices = CurrentChoices();
    if (index < 0 || size_t(index) >= choices.size()) throw StoryError("choice out of range");
    int seen = -1;
    for (const ChoiceRecord& c : impl->st.choices) {
        if (c.invisibleDefault) continue;
        if (++seen != index) continue;
        ChoiceRecord chosen = c;
        impl->st.threads.clear();
        impl->st.threads.push_back(*chosen.thread);
        try {
            impl->ChoosePathPointer(chosen.target, true);
        } catch (Fault& f) {
            impl->AddError(f.message);
            throw StoryError(impl->errors.back());
        }
        return;
    }
}

void Story::ChoosePath(std::string_view path, const std::vector<Value>& arguments)
{
    try {
        impl->ForceEnd();
        for (const Value& a : arguments) impl->PushEval(impl->FromPublic(a));
        Pointer p = impl->PointerAtPath(path);
        if (p.IsNull()) throw Fault{"Failed to find content at path '" + std::string(path) + "'"};
        impl->ChoosePathPointer(p, true);
    } catch (Fault& f) {
        throw StoryError(f.message);
    }
}

bool Story::HasFunction(std::string_view name) const { return impl->content.root->Named(name) != nullptr; }

Value Story::EvaluateFunction(std::string_view name, const std::vector<Value>& arguments, std::string* textOutput)
{
    Container* function = impl->content.root->Named(name);
    if (!function) throw StoryError("Function doesn't exist: '" + std::string(name) + "'");
    Impl& s = *impl;
    // Run the function on top of the current state, then return to it.
    std::vector<Val> outputBefore = s.st.output;
    s.ResetOutput();
    try {
        s.PushCallStack(PushPop::FunctionEvaluationFromGame, int(s.st.evalStack.size()), 0);
        s.st.CurrentPointer() = Pointer::StartOf(function);
        for (const Value& a : arguments) s.PushEval(s.FromPublic(a));
    } catch (Fault& f) {
        throw StoryError(f.message);
    }
    // Each Continue has its own budget; a function that never returns gets one over the whole call.
    std::string text;
    long totalSteps = 0;
    while (CanContinue()) {
        text += Continue();
        totalSteps += s.steps;
        if (totalSteps > kStepBudget || text.size() > kMaxStringLength) {
            throw StoryError("the function '" + std::string(name) + "' ran too long without returning");
        }
    }
    if (textOutput) *textOutput = text;
    // The story's own line stays what it was.
    s.st.output = std::move(outputBefore);
    s.RescanMarkers();
    if (s.st.CurrentElement().type != PushPop::FunctionEvaluationFromGame) {
        throw StoryError("Expected external function evaluation to be complete.");
    }
    Val returned;
    bool any = false;
    while (int(s.st.evalStack.size()) > s.st.CurrentElement().evalHeight) {
        Val v = std::move(s.st.evalStack.back());
        s.st.evalStack.pop_back();
        if (!any) returned = std::move(v);
        any = true;
    }
    s.st.Elements().pop_back();
    if (!any || returned.t == Val::T::Void) return Value{};
    return s.ToPublic(returned);
}

std::vector<std::string> Story::KnotNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, child] : impl->content.root->named) {
        if (name != "global decl") names.emplace_back(name);
    }
    return names;
}

bool Story::HasKnot(std::string_view path) const
{
    bool approximate = false;
    Container* c = impl->ResolveContainerPath(impl->content.root, path, false, approximate);
    return !path.empty() && !approximate && c != impl->content.root;
}

void Story::BindExternalFunction(std::string_view name, ExternalFunction function, bool lookaheadSafe)
{
    impl->externals[std::string(name)] = {std::move(function), lookaheadSafe};
}

void Story::UnbindExternalFunction(std::string_view name)
{
    impl->externals.erase(std::string(name));
    impl->validatedExternals = false;
}

void Story::SetAllowExternalFunctionFallbacks(bool allow)
{
    impl->allowFallbacks = allow;
    impl->validatedExternals = false;
}

std::vector<std::string> Story::DeclaredExternals() const
{
    std::vector<std::string> names;
    std::vector<Container*> todo{impl->content.root};
    while (!todo.empty()) {
        Container* c = todo.back();
        todo.pop_back();
        for (Obj* o : c->content) {
            if (o->kind == ObjKind::Container) {
                todo.push_back(static_cast<Container*>(o));
            } else if (o->kind == ObjKind::Divert && DivertKind(o->code) == DivertKind::External) {
                if (std::find(names.begin(), names.end(), o->text) == names.end()) names.emplace_back(o->text);
            }
        }
        for (auto& [name, child] : c->named) {
            if (child->index < 0) todo.push_back(child);
        }
    }
    return names;
}

int Story::ObserveVariable(std::string_view name, VariableObserver observer)
{
    if (impl->GlobalId(name) < 0) throw StoryError("Cannot observe variable '" + std::string(name) + "' because it wasn't declared in the ink story.");
    int id = impl->nextObserverId++;
    impl->observers.push_back({id, std::string(name), std::move(observer)});
    return id;
}

void Story::RemoveVariableObserver(int id)
{
    auto& list = impl->observers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Impl::Observer& o) { return o.id == id; }), list.end());
}

Value Story::GetVariable(std::string_view name) const
{
    int id = impl->GlobalId(name);
    if (id < 0) return Value{};
    return impl->ToPublic(impl->globals[size_t(id)]);
}

void Story::SetVariable(std::string_view name, const Value& value)
{
    int id = impl->GlobalId(name);
    if (id < 0) throw StoryError("Cannot assign to a variable (" + std::string(name) + ") that hasn't been declared in the story");
    if (value.kind == Value::Kind::Null) throw StoryError("Cannot pass null to VariableState");
    impl->SetGlobal(id, impl->FromPublic(value));
}

int Story::VisitCountAtPath(std::string_view path) const
{
    bool approximate = false;
    Container* c = impl->ResolveContainerPath(impl->content.root, path, false, approximate);
    if (approximate || c->countSlot < 0) return 0;
    return impl->visits[size_t(c->countSlot)];
}

int Story::CurrentTurnIndex() const { return impl->st.turnIndex; }

void Story::SetRandomSeed(int seed)
{
    impl->st.storySeed = seed;
    impl->st.previousRandom = 0;
}

const std::vector<std::string>& Story::Warnings() const { return impl->warnings; }

void Story::ResetState() { impl->ResetState(); }

} // namespace ink

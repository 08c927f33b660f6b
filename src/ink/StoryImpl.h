#pragma once
// The story runtime's insides, shared by its source files: faults, limits, and
// Story::Impl, which holds the loaded content and the state being played.
//   Paths.cpp      paths and pointers
//   Output.cpp     the output stream: glue, white space, tags
//   Operators.cpp  values, coercion, native functions, lists, variables
//   Flow.cpp       stepping: Step, NextContent, commands, choices, externals
//   Story.cpp      Continue with lookahead for glue, and the public API
#include "ink/Content.h"
#include "ink/Runtime.h"
#include "ink/Story.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ink {

// A fault inside a step. Story faults become "RUNTIME ERROR: ..." lines and, during
// lookahead, wait for the line to be really continued; plain faults escape at once.
struct Fault {
    std::string message;
    bool plain = false;
};

[[noreturn]] inline void Throw(std::string message) { throw Fault{std::move(message), false}; }
[[noreturn]] inline void ThrowPlain(std::string message) { throw Fault{std::move(message), true}; }

constexpr long kStepBudget = 3000000;        // steps per Continue before we call it a runaway loop
// Work on text is charged to the budget by size: one step for this many characters
// scanned or copied, about what a plain step costs.
constexpr long kCharsPerStep = 32;
// Walks over the pieces of the output line, likewise.
constexpr long kPiecesPerStep = 8;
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

const char* TypeName(Val::T t);
// The order the reference coerces mixed operands in: the higher type wins.
int TypeRank(Val::T t);
// Park-Miller with multiplier 48271, seeded afresh for every draw as the reference does.
double NextRandom(double seed);
// Runs of inline white space collapse to one space, and go entirely at line starts and ends.
std::string CleanWhitespace(const std::string& raw);
// A list's origin names: its items' lists, or the names it keeps while empty.
std::vector<int> OriginNames(const InkList& list);
// What saving and loading a state look up in the content, made on first use.
struct StateIndex;

// Lets a map keyed by std::string be searched with a string_view, without a copy.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Story::Impl {
    explicit Impl(SharedContent loaded) : shared(std::move(loaded)), content(*shared) {}
    // Shared with other stories and never changed but for what every story would
    // find out the same (targets, paths, declared globals' slots).
    SharedContent shared;
    const Content& content;
    FlowState st;

    std::vector<Val> globals;
    std::vector<std::string> globalNames;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> globalIds;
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
    // Work done in this Continue; const views that rebuild text charge it too.
    mutable long steps = 0;
    long stepsTaken = 0; // over every call since the story was made
    size_t stringBytes = 0; // built in this Continue

    mutable size_t piecesWalked = 0; // charged at the next step
    void ChargeChars(size_t chars) const { steps += long(chars / kCharsPerStep); }
    void ChargePieces()
    {
        steps += long(piecesWalked / kPiecesPerStep);
        piecesWalked %= kPiecesPerStep;
    }
    void CheckBudget() const
    {
        if (steps > kStepBudget) {
            ThrowPlain("the story ran " + std::to_string(kStepBudget) + " steps without finishing a line (a loop with no output?)");
        }
    }
    void CountStringBytes(size_t bytes)
    {
        ChargeChars(bytes);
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
    mutable size_t tagCount = 0; // CurrentTags().size(), kept apart: the lookahead asks every step
    mutable bool tagCountDirty = true;
    mutable std::vector<Choice> choicesCache;
    std::vector<Container*> prevContainers;

    // Bumped whenever the output changes, so a step that leaves it alone skips the
    // checks made on the output after every step.
    uint64_t outputVersion = 0;
    uint64_t checkedOutputVersion = ~uint64_t(0);
    size_t checkedOutputSize = 0;
    bool endsInNewline = false; // OutputStreamEndsInNewline() at the last check
    // first: the first piece that changed; what was read before it still holds.
    void OutputDirty(size_t first = 0)
    {
        OutputAppended();
        if (first < textScan.pieces) textScan.valid = false;
        if (first < textScan.tagPieces) textScan.tagValid = false;
    }
    // A piece was added at the end and nothing else changed: the text and the tag
    // count carry on from where they were, instead of reading the line again.
    void OutputAppended()
    {
        ++outputVersion;
        textDirty = true;
        tagsDirty = true;
        tagCountDirty = true;
    }
    // Where CurrentText and CurrentTagCount stopped reading the output.
    struct TextScan {
        size_t pieces = 0;
        bool valid = false;
        bool inTag = false;
        long chars = 0;
        long whitespaceStart = -1;
        long startOfLine = 0;
        size_t tagPieces = 0;
        bool tagValid = false;
        bool tagInTag = false;
        bool tagHasText = false;
        size_t tagCount = 0;
    };
    mutable TextScan textScan;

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

    // The values of list items named in the story, by the reference that names them.
    std::unordered_map<const Obj*, Val> listItemValues;

    // Small whole numbers are printed often; their texts are made once and shared.
    static constexpr int kSmallNumbers = 1024;
    std::vector<Val> smallNumberTexts;
    Val SmallNumberText(int n)
    {
        if (smallNumberTexts.empty()) smallNumberTexts.resize(kSmallNumbers);
        Val& text = smallNumberTexts[size_t(n)];
        if (text.t != Val::T::Str) text = Val::Str(std::to_string(n));
        return text;
    }

    // ---- Globals
    // -1 not looked up, -2 not a declared global; only trusted once the declarations
    // have run. Only the declared globals' slots are kept in the content: they are
    // the same in every story made from it, while a global a story makes later is its own.
    bool globalsDeclared = false;
    int CachedGlobal(const Obj* o)
    {
        if (!globalsDeclared) return GlobalId(o->Text());
        if (o->globalSlot == -1) {
            int id = GlobalId(o->Text());
            o->globalSlot = id >= 0 && size_t(id) < declaredGlobals.size() ? id : -2;
            return id;
        }
        if (o->globalSlot >= 0) return o->globalSlot;
        return globals.size() > declaredGlobals.size() ? GlobalId(o->Text()) : -1;
    }

    int GlobalId(std::string_view name) const
    {
        auto it = globalIds.find(name);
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
            Throw("Read count for target (" + std::string(c->Name()) + " - on " + c->Path() + ") unknown.");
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
            Throw("TURNS_SINCE() for target (" + std::string(c->Name()) + " - on " + c->Path() + ") unknown.");
        }
        int index = turns[size_t(c->countSlot)];
        return index == INT_MIN ? -1 : st.turnIndex - index;
    }

    // ---- Snapshots for lookahead
    void TakeSnapshot()
    {
        // Call stacks are shared, not copied; what is copied counts against the
        // step budget, so no story can make lookahead its runaway loop.
        steps += long(1 + st.threads.size() + st.output.size() + st.evalStack.size() + st.choices.size());
        snapshotState = st;
        snapshot = true;
        snapshotText = CurrentText();
        // Most lines have no tags, which the running count tells without building them.
        if (CurrentTagCount() == 0) snapshotTagList.clear();
        else snapshotTagList = CurrentTags();
        ChargeChars(snapshotText.size());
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
        ++outputVersion;
        snapshot = false;
        errors.resize(st.errorCount);
        warnings.resize(st.warningCount);
        // The restored output is the one the snapshot's text and tags were made from.
        ChargeChars(snapshotText.size());
        // Swapped, not copied: the snapshot's own are written afresh before next use.
        textCache.swap(snapshotText);
        tagsCache.swap(snapshotTagList);
        textDirty = false;
        tagsDirty = false;
        textScan = TextScan{};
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

    // Paths.cpp
    Pointer PointerAtPath(std::string_view path);
    Container* ResolveContainerPath(Container* base, std::string_view path, bool relative, bool& approximate);
    // holder: the container the object stands in, which relative paths start from.
    void ResolveStatic(const Obj* obj, Container* holder);

    // Output.cpp
    void PushToOutput(Val v);
    void PushToOutputIndividual(Val v);
    void TrimNewlinesFromOutputStream();
    void RemoveExistingGlue();
    bool OutputStreamEndsInNewline() const;
    bool OutputStreamContainsContent() const;
    bool InStringEvaluation() const { return st.lastBeginString >= 0; }
    void TrimWhitespaceFromFunctionEnd();
    void ResetOutput()
    {
        st.output.clear();
        RescanMarkers();
    }
    // After anything is taken out of the output.
    void RescanMarkers(size_t firstChanged = 0)
    {
        st.lastGlue = -1;
        st.lastBeginString = -1;
        long i = long(st.output.size()) - 1;
        for (; i >= 0 && (st.lastGlue < 0 || st.lastBeginString < 0); --i) {
            Val::T t = st.output[size_t(i)].t;
            if (t == Val::T::Glue && st.lastGlue < 0) st.lastGlue = i;
            if (t == Val::T::BeginString && st.lastBeginString < 0) st.lastBeginString = i;
        }
        piecesWalked += size_t(long(st.output.size()) - 1 - i);
        OutputDirty(firstChanged);
    }

    // Operators.cpp
    bool IsTruthy(const Val& v);
    Val CallNative(Fn fn, int parameters, std::string_view name);
    bool TryNumberNative(Fn fn, int parameters, std::string_view name);
    Val NumberOp(Fn fn, bool isInt, double x, double y, std::string_view name);
    bool IsListItemName(std::string_view name) const;
    Val CallBinaryList(Fn fn, const Val& a, const Val& b, std::string_view name);
    Val Cast(const Val& v, Val::T to);
    Val CallTyped(Fn fn, std::vector<Val>& args, std::string_view name);
    Val CallListOp(Fn fn, std::vector<Val>& args, std::string_view name);
    std::vector<int> Origins(const InkList& list) const;
    void CountListWork(size_t left, size_t right);
    size_t DefinedItems(const InkList& list) const;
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

    // Flow.cpp
    void PushEval(const Val& v) { PushEval(Val(v)); }
    void PushNumber(Val::T t, double number)
    {
        if (st.evalStack.size() >= kMaxStackDepth) Throw("evaluation stack overflow");
        Val& v = st.evalStack.emplace_back();
        v.t = t;
        v.num = number;
    }
    void PushEval(Val&& v)
    {
        if (st.evalStack.size() >= kMaxStackDepth) Throw("evaluation stack overflow");
        // Operators walk whole lists and texts: big ones cost steps, so a loop
        // over a huge list or text runs into the budget as a plain loop does.
        if (v.t == Val::T::List && v.list) steps += long(v.list->items.size());
        else if (v.t == Val::T::Str) steps += long(v.s.size() / 256);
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
    bool QuietStep();
    void VisitContainer(Container* c, bool atStart);
    void VisitChangedContainersDueToDivert();
    void NextContent();
    bool IncrementContentPointer();
    bool PerformLogicAndFlowControl(const Obj* obj);
    void PerformCommand(Cmd cmd);
    void ProcessChoice(const Obj* point);
    Val PopChoiceStringAndTags(std::vector<std::string>& tags);
    void CallExternal(const std::string& name, int arguments);
    int NextSequenceShuffleIndex();
    bool TryFollowDefaultInvisibleChoice();
    void ChoosePathPointer(Pointer p, bool incrementTurn);
    void VisitExternals(Container* c, std::vector<std::string>& missing);

    // Story.cpp
    bool ContinueSingleStep();
    void ContinueInternal(bool validate);
    void EndBatch();
    void ResetState();
    void ResetGlobals();

    // StateJson.cpp
    mutable std::shared_ptr<const StateIndex> stateIndex;
    std::vector<Val> declaredGlobals; // as the declarations left them: a state leaves out what is unchanged
    struct StateJson;
};

} // namespace ink

// The story runtime: Continue with its lookahead for glue, and the public API.
// The rest of the runtime is spread over the files StoryImpl.h lists.
#include "ink/StoryImpl.h"

#include <algorithm>
#include <cmath>

namespace ink {

// ===================================================================== Continue
bool Story::Impl::ContinueSingleStep()
{
    ++steps;
    ChargePieces();
    CheckBudget();
    // A true QuietStep() ends the step before Step() and the newline checks; returning false only
    // means the line is not finished, so the loop in ContinueInternal goes on.
    if (QuietStep()) return false;
    Step();
    // Work done on the element stack counts as steps too, so it also shows in stepsTaken and in
    // the totals ContinueMaximally and EvaluateFunction add up.
    steps += long(st.Elements().TakeWork());
    // This comes before the newline checks, because following such a choice can make CanContinue()
    // true again. A function called by the game is left out: running out of content there means it
    // is done.
    if (!CanContinue() && !st.ElementIsEvaluateFromGame()) TryFollowDefaultInvisibleChoice();
    if (!InStringEvaluation()) {
        // Most steps leave the output alone; then the answers below are those of the
        // step before, which let the lookahead go on.
        const bool outputChanged = outputVersion != checkedOutputVersion || st.output.size() != checkedOutputSize;
        checkedOutputVersion = outputVersion;
        checkedOutputSize = st.output.size();
        // The unsafe-function flag has to be looked at even when the output did not change,
        // because it alone forces the rewind below.
        if (snapshot && (outputChanged || sawLookaheadUnsafeFunctionAfterNewline)) {
            // Did the content after the newline extend the line, or remove the newline (glue)?
            const std::string& previous = snapshotText;
            const std::string& current = CurrentText();
            size_t previousTags = snapshotTags;
            size_t currentTags = CurrentTagCount();
            // The newline must still sit where the snapshot had it: for "Hello\n" that is index 5.
            // If glue turned the text into "Hello world", index 5 holds a space and the newline
            // counts as removed. An empty previous text also counts as removed.
            bool newlineStillExists = current.size() >= previous.size() && !previous.empty() &&
                                      current[previous.size() - 1] == '\n';
            enum { NoChange, Extended, Removed } change = NoChange;
            if (previousTags == currentTags && previous.size() == current.size() && newlineStillExists) {
                change = NoChange;
            } else if (!newlineStillExists) {
                change = Removed;
            } else if (currentTags > previousTags) {
                // A new tag alone ends the lookahead, even when no text follows the newline.
                change = Extended;
            } else {
                // Spaces and tabs do not prove that a new line has begun, since glue may still
                // follow them. After "Hi\n", the text "Hi\n  " is no change, while "Hi\n  B" is
                // Extended, found at index 5.
                for (size_t i = previous.size(); i < current.size(); ++i) {
                    if (current[i] != ' ' && current[i] != '\t') {
                        change = Extended;
                        break;
                    }
                }
            }
            // The line was complete at the snapshot. Going back there drops what the lookahead
            // produced, so the next Continue runs that content again as its own line; true tells
            // ContinueInternal to stop.
            if (change == Extended || sawLookaheadUnsafeFunctionAfterNewline) {
                RestoreSnapshot();
                return true;
            }
            // With its newline gone the line is still open, so the saved point is no longer its
            // end. A later newline takes a new snapshot below.
            if (change == Removed) DiscardSnapshot();
        }
        if (outputChanged) endsInNewline = OutputStreamEndsInNewline();
        if (endsInNewline) {
            if (CanContinue()) {
                // A snapshot already held is kept, so the rewind goes to the first newline that
                // still stands, not to a later one.
                if (!snapshot) TakeSnapshot();
            } else {
                // Nothing is left that could join the line, so the current state is its end and
                // must not be rewound.
                DiscardSnapshot();
            }
        }
    }
    return false;
}

// Each observer with a matching name gets the same converted value. Since the loop runs over a
// copy, an observer removed during the round is still called in it, and one added waits for the
// next.
void Story::Impl::Notify(const std::string& name, const Val& value)
{
    Value publicValue = ToPublic(value);
    // Copy: an observer may add or remove observers.
    std::vector<Observer> current = observers;
    for (const Observer& o : current) {
        if (o.name == name) o.fn(name, publicValue);
    }
}

// Tells observers about the globals changed during an outermost Continue, with the value each one
// holds now: a variable set to 1 and then to 5 is reported as 5.
void Story::Impl::EndBatch()
{
    batchObserving = false;
    std::vector<std::string> changed = std::move(batchChanged);
    // A moved-from vector has no guaranteed content, so it is emptied before observers run and
    // perhaps change variables themselves.
    batchChanged.clear();
    for (const std::string& name : changed) {
        int id = GlobalId(name);
        if (id >= 0) Notify(name, globals[size_t(id)]);
    }
}

// Runs steps until one line is complete or the content runs out. Calls can nest, for instance when
// a bound function calls back into the story: only the outermost one resets the counters and
// notifies observers. ResetGlobals passes validate as false because it runs inside the
// constructor, before the host can bind a function.
void Story::Impl::ContinueInternal(bool validate)
{
    if (validate && !validatedExternals) {
        std::vector<std::string> missing;
        VisitExternals(content.root, missing);
        if (!missing.empty()) {
            std::string names;
            // Two missing names a and b become 'a', 'b'.
            for (size_t i = 0; i < missing.size(); ++i) names += (i ? ", '" : "'") + missing[i] + "'";
            std::string message = std::string("Error: Missing function binding for external") + (missing.size() > 1 ? "s" : "") +
                                  ": " + names + " " +
                                  (allowFallbacks ? ", and no fallback ink function found." : " (ink fallbacks disabled)");
            throw StoryError(message);
        }
        // Set only once the check has passed, so after a failure the next Continue checks again.
        // Unbinding a function or changing the fallback setting clears it.
        validatedExternals = true;
    }
    if (HasError()) throw StoryError(errors.front());
    if (!CanContinue()) throw StoryError("Can't continue - should check canContinue before calling Continue");
    ++recursiveContinueCount;
    st.didSafeExit = false;
    ResetOutput();
    // A nested call keeps adding to the counters of the outer one, so nesting does not win it a
    // fresh budget.
    if (recursiveContinueCount == 1) {
        batchObserving = true;
        steps = 0;
        piecesWalked = 0;
        stringBytes = 0;
    }
    sawLookaheadUnsafeFunctionAfterNewline = false;
    try {
        // This local hides the member of the same name that ContinueSingleStep uses; here it means
        // that the line is finished.
        bool endsInNewline = false;
        do {
            try {
                endsInNewline = ContinueSingleStep();
            } catch (Fault& f) {
                // A plain fault goes to the outer handler. Any other is recorded as a story error,
                // ends the loop, and is thrown as a StoryError at the bottom, after the normal
                // clean-up.
                if (f.plain) throw;
                AddError(f.message);
                break;
            }
            if (endsInNewline) break;
        } while (CanContinue());
        if (endsInNewline || !CanContinue()) {
            // A snapshot can still be held here when the content ran out with only blanks after
            // the newline. Restoring it may bring back content to run, so CanContinue() is asked
            // again before the end is judged.
            if (snapshot) RestoreSnapshot();
            if (!CanContinue()) {
                if (st.CanPopThread()) AddError("Thread available to pop, threads should always be flat by the end of evaluation?");
                // Waiting choices, a safe exit or a temporary evaluation are proper ends.
                // Otherwise what can still be popped picks the message, tested from tunnel to
                // function to nothing at all.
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
        // The count must drop on every way out, or the next Continue would take itself for a
        // nested call and never reset its budget.
        --recursiveContinueCount;
        if (recursiveContinueCount == 0) stepsTaken += steps;
        if (snapshot) DiscardSnapshot();
        // A plain fault leaves the story unusable, as the reference leaves it.
        AddError(f.message);
        // The stored text is made the same as the one thrown below.
        errors.back() = f.message;
        if (recursiveContinueCount == 0) batchObserving = false;
        throw StoryError(f.message);
    } catch (...) {
        --recursiveContinueCount;
        if (recursiveContinueCount == 0) stepsTaken += steps;
        if (snapshot) DiscardSnapshot();
        if (recursiveContinueCount == 0) batchObserving = false;
        throw;
    }
    --recursiveContinueCount;
    if (recursiveContinueCount == 0) {
        stepsTaken += steps;
        // Observers hear of the changes first, even when errors recorded on the way are thrown
        // right after.
        EndBatch();
    }
    if (HasError()) throw StoryError(errors.front());
}

// Starts the story afresh, then runs its global declarations. Bindings, observers and stepsTaken
// are kept; a seed given to SetRandomSeed is not, as it lives in the flow state replaced here.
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
    // Copied after the declarations have run, so it holds the starting values of the globals.
    declaredGlobals = globals;
}

// The declarations are ordinary content: the pointer is moved to them, ContinueInternal runs them,
// and the call stack and output are then reset so that play begins at the original pointer with no
// text left over.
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
    // Has to follow ResetCallStack(), so that the saved position is the one that stays.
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
        // Clamped first, because converting an out-of-range double to int is undefined: 3e9
        // becomes 2147483647. A NaN fails the > 0 test and becomes INT_MIN.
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
        // Hosts see items by rising value, with ties ordered by list name: with cat from Animals
        // and red from Colors both at 2, cat comes first.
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

// The reverse of ToPublic. List items are looked up by name in the story's own definitions, and an
// unknown list or item throws.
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
            // The number comes from the definition; the value carried by the public item is
            // ignored.
            list.items.push_back({origin, found, def.items[size_t(found)].second});
        }
        for (const std::string& name : v.listOrigins) {
            int origin = content.ListIndex(name);
            // Unlike an item, an origin name that the story does not know is skipped without an
            // error.
            if (origin >= 0) list.originNames.push_back(origin);
        }
        return Val::ListOf(std::move(list));
    }
    default: return Val{};
    }
}

// ===================================================================== Public API
namespace {
// From the whole text or from a reader of it: one content, or the story's error.
template <class Source> SharedContent LoadFrom(const Source& source)
{
    auto content = std::make_shared<Content>();
    // Load reports failure through its text; an empty one means success.
    std::string error = content->Load(source);
    if (!error.empty()) throw StoryError(error);
    return content;
}
} // namespace

// Lets a host parse once and build several stories from the same content, since visit counts and
// variables are kept in each story's Impl.
SharedContent LoadContent(std::string_view json) { return LoadFrom(json); }

Story::Story(std::string_view json) : Story(LoadContent(json)) {}

Story::Story(const JsonSource& read) : Story(LoadFrom(read)) {}

Story::Story(SharedContent content)
{
    if (!content) throw StoryError("no story content");
    impl = std::make_unique<Impl>(std::move(content));
    // Runs the global declarations at once, so variables can be read, set or observed before the
    // first Continue.
    impl->ResetState();
}

// Defined here because unique_ptr needs the complete Impl type to delete it.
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
        // Each Continue starts counting from zero again, so the sum has to be kept here.
        totalSteps += impl->steps;
        if (totalSteps > kStepBudget || text.size() > kMaxStringLength) {
            throw StoryError("the story ran too long without reaching a choice or an end");
        }
    }
    return text;
}

const std::string& Story::CurrentText() const { return impl->CurrentText(); }

const std::vector<std::string>& Story::CurrentTags() const { return impl->CurrentTags(); }

// Returns a cache that is refilled on each call, so a reference held from before changes with it.
// While content is left to run, the list is empty.
const std::vector<Choice>& Story::CurrentChoices() const
{
    auto& cache = impl->choicesCache;
    cache.clear();
    if (impl->CanContinue()) return cache;
    for (const ChoiceRecord& c : impl->st.choices) {
        if (c.invisibleDefault) continue;
        Choice choice;
        choice.text = c.text;
        // Numbered among the visible choices only: with A, an invisible default and B, B gets
        // index 1.
        choice.index = int(cache.size());
        choice.tags = c.tags;
        cache.push_back(std::move(choice));
    }
    return cache;
}

void Story::ChooseChoiceIndex(int index)
{
    // The choices on offer, found as CurrentChoices lists them, without building them.
    if (index < 0 || impl->CanContinue()) throw StoryError("choice out of range");
    int seen = -1;
    for (const ChoiceRecord& c : impl->st.choices) {
        if (c.invisibleDefault) continue;
        // Counts as CurrentChoices does: for index 1 in A, invisible, B, A makes seen 0, the
        // invisible one is passed over and B makes it 1.
        if (++seen != index) continue;
        // Only what the choice leads to is kept: clearing the threads may free the record's.
        const Pointer target = c.target;
        const std::shared_ptr<const Thread> thread = c.thread;
        // Play goes on in the thread saved with the choice, with the call stack it had there, and
        // not in whichever thread ran last.
        impl->st.threads.clear();
        impl->st.threads.push_back(*thread);
        try {
            impl->ChoosePathPointer(target, true);
        } catch (Fault& f) {
            impl->AddError(f.message);
            throw StoryError(impl->errors.back());
        }
        return;
    }
    throw StoryError("choice out of range");
}

void Story::ChoosePath(std::string_view path, const std::vector<Value>& arguments)
{
    try {
        impl->ForceEnd();
        // Pushed in order, so the last argument ends up on top of the evaluation stack.
        for (const Value& a : arguments) impl->PushEval(impl->FromPublic(a));
        Pointer p = impl->PointerAtPath(path);
        // Thrown as a Fault so that the handler below turns it into a StoryError like the others.
        if (p.IsNull()) throw Fault{"Failed to find content at path '" + std::string(path) + "'"};
        impl->ChoosePathPointer(p, true);
    } catch (Fault& f) {
        throw StoryError(f.message);
    }
}

bool Story::HasFunction(std::string_view name) const { return impl->content.root->Named(name) != nullptr; }

// Runs a function in the middle of the story: the output is set aside, a call element of its own
// type is pushed, Continue runs until it can go no further, and then the output is put back and
// the result is taken from the evaluation stack.
Value Story::EvaluateFunction(std::string_view name, const std::vector<Value>& arguments, std::string* textOutput)
{
    Container* function = impl->content.root->Named(name);
    if (!function) throw StoryError("Function doesn't exist: '" + std::string(name) + "'");
    Impl& s = *impl;
    // Run the function on top of the current state, then return to it.
    std::vector<Val> outputBefore = s.st.output;
    s.ResetOutput();
    try {
        // The stack height is stored before the arguments are pushed, so whatever lies above it at
        // the end belongs to this call and not to the story.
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
    // The function must end on the element pushed above; any other one here means that the call
    // stack is out of balance.
    if (s.st.CurrentElement().type != PushPop::FunctionEvaluationFromGame) {
        throw StoryError("Expected external function evaluation to be complete.");
    }
    Val returned;
    bool any = false;
    // The top value is the result and others above the stored height are dropped: with a height of
    // 2 and 4 values, two are popped and the first of them is returned.
    while (int(s.st.evalStack.size()) > s.st.CurrentElement().evalHeight) {
        Val v = std::move(s.st.evalStack.back());
        s.st.evalStack.pop_back();
        if (!any) returned = std::move(v);
        any = true;
    }
    // Removed only now, because the loop above reads evalHeight from it.
    s.st.Elements().pop_back();
    if (!any || returned.t == Val::T::Void) return Value{};
    return s.ToPublic(returned);
}

std::vector<std::string> Story::KnotNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, child] : impl->content.root->named) {
        // This container holds the declarations that ResetGlobals runs, not a knot to go to.
        if (name != "global decl") names.emplace_back(name);
    }
    return names;
}

bool Story::HasKnot(std::string_view path) const
{
    bool approximate = false;
    Container* c = impl->ResolveContainerPath(impl->content.root, path, false, approximate);
    // An empty path or one that leads to the root is not a knot, and neither is a path that
    // resolved only approximately.
    return !path.empty() && !approximate && c != impl->content.root;
}

// Binding a name again replaces the earlier function. validatedExternals can stay as it is, since
// a new binding cannot cause one to be missing.
void Story::BindExternalFunction(std::string_view name, ExternalFunction function, bool lookaheadSafe)
{
    impl->externals[std::string(name)] = {std::move(function), lookaheadSafe};
}

void Story::UnbindExternalFunction(std::string_view name)
{
    impl->externals.erase(std::string(name));
    // An external may now lack a function, so the next Continue has to check them again.
    impl->validatedExternals = false;
}

void Story::SetAllowExternalFunctionFallbacks(bool allow)
{
    impl->allowFallbacks = allow;
    impl->validatedExternals = false;
}

// Walks the container tree with a list of its own instead of recursion, so deep nesting does not
// use up the call stack. Each name is returned once, however many calls use it.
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
                if (std::find(names.begin(), names.end(), o->Text()) == names.end()) names.emplace_back(o->Text());
            }
        }
        for (auto& [name, child] : c->named) {
            // Only children without a place in the content list are added here; the others were
            // already queued by the loop above.
            if (child->index < 0) todo.push_back(child);
        }
    }
    return names;
}

// The returned id is what RemoveVariableObserver takes. One name may have several observers, and
// they stay through ResetState.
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

// An undeclared name gives an empty Value, where SetVariable throws.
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
    // Refused here because FromPublic would turn it into a default Val without complaint.
    if (value.kind == Value::Kind::Null) throw StoryError("Cannot pass null to VariableState");
    impl->SetGlobal(id, impl->FromPublic(value));
}

int Story::VisitCountAtPath(std::string_view path) const
{
    bool approximate = false;
    Container* c = impl->ResolveContainerPath(impl->content.root, path, false, approximate);
    // A container without a count slot is not counted, so it reports 0 just like a path that was
    // not found exactly.
    if (approximate || c->countSlot < 0) return 0;
    return impl->visits[size_t(c->countSlot)];
}

// Grows when an outermost Continue ends, also when it ends by an exception.
long Story::StepsTaken() const { return impl->stepsTaken; }

int Story::CurrentTurnIndex() const { return impl->st.turnIndex; }

void Story::SetRandomSeed(int seed)
{
    impl->st.storySeed = seed;
    // Cleared along with the seed, so the same seed gives the same sequence again.
    impl->st.previousRandom = 0;
}

const std::vector<std::string>& Story::Warnings() const { return impl->warnings; }

void Story::ResetState() { impl->ResetState(); }

} // namespace ink

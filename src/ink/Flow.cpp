// Stepping through content: Step, NextContent, logic and flow control, choices, externals.
#include "ink/StoryImpl.h"

#include "ink/NumberText.h"

#include <algorithm>
#include <cmath>

namespace ink {

// Advances a multiplicative generator with multiplier 48271 and modulus 2147483647, which is 2^31
// - 1. The returned number is also the state: callers store it and add it into their next seed. A
// seed of 1 gives 48271. For whole seeds the product stays near 1.04e14, well inside what a double
// holds exactly.
double NextRandom(double seed)
{
    double s = std::fmod(seed, 2147483647.0);
    // fmod keeps the sign of its first argument, so a negative seed leaves s negative, and a zero
    // would stay zero through the multiplication. Adding 2147483646 turns -5 into 2147483641 and 0
    // into 2147483646.
    if (s <= 0) s += 2147483646.0;
    return std::fmod(s * 48271.0, 2147483647.0);
}


// Records one entry into a container, as far as its flags ask for it. A container that counts at
// its start only is ignored unless the flow came in through its first content, so callers have to
// work out atStart truthfully.
void Story::Impl::VisitContainer(Container* c, bool atStart)
{
    if (!c->CountingAtStartOnly() || atStart) {
        if (c->VisitsCounted()) IncrementVisitCount(c);
        if (c->TurnsCounted()) RecordTurnIndexVisit(c);
    }
}

// Counts the containers newly entered by a jump. It lists the containers around the place left,
// then climbs from the new place and visits each ancestor until it meets one the flow was already
// in. It relies on the thread's previousPointer still holding the place left, so NextContent
// stores that before it moves the pointer.
void Story::Impl::VisitChangedContainersDueToDivert()
{
    Pointer previous = st.CurrentThread().previousPointer;
    Pointer pointer = st.CurrentPointer();
    // An index of -1 stands for the container as a whole. That case is left to Step, which counts
    // each container it descends into.
    if (pointer.IsNull() || pointer.i == -1) return;
    prevContainers.clear();
    if (!previous.IsNull()) {
        Obj* resolved = previous.Resolve();
        // When the place left is itself a container, the flow was inside it, so the chain starts
        // there and not at its holder.
        Container* ancestor = resolved && resolved->kind == ObjKind::Container ? static_cast<Container*>(resolved) : previous.c;
        while (ancestor) {
            prevContainers.push_back(ancestor);
            ancestor = ancestor->parent;
        }
    }
    Obj* child = pointer.Resolve();
    if (!child) return;
    // Shared objects have no parent of their own: the pointer's container is it.
    Container* ancestor = child == pointer.c ? pointer.c->parent : pointer.c;
    // Stays true only while every level climbed so far was the first child of the one above. If
    // the target is content[0] of A and A is content[1] of B, A is entered at its start, but B and
    // whatever encloses it are not.
    bool allChildrenEnteredAtStart = true;
    // A shared ancestor normally ends the climb, since the flow never left it. One that counts at
    // its start only does not: jumping back to its first content from inside is a fresh visit, and
    // VisitContainer drops it again when the jump landed further in.
    while (ancestor && (std::find(prevContainers.begin(), prevContainers.end(), ancestor) == prevContainers.end() ||
                        ancestor->CountingAtStartOnly())) {
        bool enteringAtStart = !ancestor->content.empty() && child == ancestor->content[0] && allChildrenEnteredAtStart;
        if (!enteringAtStart) allChildrenEnteredAtStart = false;
        VisitContainer(ancestor, enteringAtStart);
        child = ancestor;
        ancestor = ancestor->parent;
    }
}

// Runs one general step: descend to the first real content, perform it as logic or turn it into a
// value, then move on through NextContent. Logic leaves its jump in divertedPointer, so the
// pointer itself moves in NextContent and not in the middle of the work.
void Story::Impl::Step()
{
    Pointer pointer = st.CurrentPointer();
    if (pointer.IsNull()) return;
    // Step into containers, down to the first piece of content.
    Obj* resolved = pointer.Resolve();
    // Each container here is entered by way of its first child, hence atStart is true. An empty
    // container ends the descent; it is neither logic nor output, and NextContent then walks past
    // it.
    while (resolved && resolved->kind == ObjKind::Container) {
        Container* c = static_cast<Container*>(resolved);
        VisitContainer(c, true);
        if (c->content.empty()) break;
        pointer = Pointer::StartOf(c);
        resolved = pointer.Resolve();
    }
    // Stored before the logic runs, because relative targets are resolved against the container of
    // the current pointer.
    st.CurrentPointer() = pointer;
    Obj* obj = pointer.Resolve();
    bool isLogicOrFlow = PerformLogicAndFlowControl(obj);
    // Commands such as Done clear the pointer to stop the flow. NextContent must not run then, as
    // IncrementContentPointer reads the pointer's container without a null check.
    if (st.CurrentPointer().IsNull()) return;
    bool addToStream = !isLogicOrFlow && obj && obj->kind != ObjKind::Container;
    // Choice points come back from PerformLogicAndFlowControl as not logic, so they are caught
    // here before they could be treated as output.
    if (obj && obj->kind == ObjKind::ChoicePoint) {
        ProcessChoice(obj);
        addToStream = false;
    }
    if (addToStream) {
        // Filled in place: a Val holds an owner, so assigning a temporary costs more than it looks.
        Val v;
        switch (obj->kind) {
        case ObjKind::Text:
            v.t = Val::T::Str;
            v.s = obj->Text();
            break;
        case ObjKind::Glue: v.t = Val::T::Glue; break;
        case ObjKind::Int:
            v.t = Val::T::Int;
            v.num = obj->number;
            break;
        case ObjKind::Float:
            v.t = Val::T::Float;
            v.num = obj->number;
            break;
        case ObjKind::Bool:
            v.t = Val::T::Bool;
            v.num = obj->number != 0 ? 1 : 0;
            break;
        case ObjKind::DivertTargetLit:
            v.t = Val::T::Divert;
            v.s = obj->Text();
            break;
        case ObjKind::VarPointerLit:
            v.t = Val::T::VarPtr;
            v.s = obj->Text();
            // An aux of -1 means the literal carries no context of its own, so the one that holds
            // the variable is looked up now, while the frame that names it is current.
            v.ctx = obj->aux == -1 ? ContextForVariableNamed(obj->Text()) : obj->aux;
            break;
        case ObjKind::ListLit:
            v.t = Val::T::List;
            v.SetList(std::make_shared<const InkList>(content.literalLists[size_t(obj->aux)]));
            break;
        case ObjKind::LegacyTag:
            v.t = Val::T::Tag;
            v.s = obj->Text();
            break;
        case ObjKind::Void: v.t = Val::T::Void; break;
        default: break;
        }
        // The same literal is an operand inside an expression and visible content outside it; the
        // mode of the current frame decides which.
        if (st.InExpressionEvaluation()) PushEval(std::move(v));
        else PushToOutput(std::move(v));
    }
    NextContent();
    if (obj && obj->kind == ObjKind::Command && Cmd(obj->code) == Cmd::StartThread) PushThread();
}

// Most steps in logic push, pop or compute on the evaluation stack and move on to
// the next object of the same container: nothing of the output, the flow or the
// lookahead changes. A run of those is done here without the general step and its
// checks, each still counted as a step; false (with nothing done) when the next
// step is of another kind.
bool Story::Impl::QuietStep()
{
    // A waiting divert has to be taken by NextContent, which also counts the containers entered. A
    // lookahead that must stop needs the general path as well.
    if (sawLookaheadUnsafeFunctionAfterNewline || !st.divertedPointer.IsNull()) return false;
    // The checks after the last general step must have nothing left to do.
    if (!InStringEvaluation() && (outputVersion != checkedOutputVersion || (endsInNewline && !snapshot))) return false;
    // None of these steps adds or drops a frame or a thread, so both stay put.
    Thread& thread = st.CurrentThread();
    // Held by reference, so that moving frame.ptr below moves the story's real position.
    Element& frame = thread.callstack.back();
    bool any = false;
    for (;;) {
        const Pointer at = frame.ptr;
        // The last object of a container is refused, because stepping off it means climbing to the
        // parent, which is IncrementContentPointer's work. With five objects, index 4 fails since
        // 4 + 1 >= 5, while index 3 may run.
        if (!at.c || at.i < 0 || size_t(at.i) + 1 >= at.c->content.size()) return any;
        const Obj* obj = at.c->content[size_t(at.i)];
        switch (obj->kind) {
        case ObjKind::Int:
        case ObjKind::Float:
        case ObjKind::Bool:
            // Outside an expression a number is output, and this loop must leave the output
            // untouched.
            if (!frame.inExpressionEvaluation) return any;
            PushNumber(obj->kind == ObjKind::Int ? Val::T::Int : obj->kind == ObjKind::Float ? Val::T::Float : Val::T::Bool,
                       obj->kind == ObjKind::Bool ? double(obj->number != 0) : obj->number);
            break;
        case ObjKind::VarRef:
            // The short way copies the global straight from its slot. A variable pointer has to be
            // followed to the variable it names, so it takes the full route, as does any name
            // without a known global slot.
            if (globalsDeclared && obj->globalSlot >= 0 && globals[size_t(obj->globalSlot)].t != Val::T::VarPtr) {
                PushEval(globals[size_t(obj->globalSlot)]);
            } else {
                PerformLogicAndFlowControl(obj);
            }
            break;
        case ObjKind::Native:
            // If the fast number path declines, the general code evaluates the same operands, so a
            // declined attempt must leave the evaluation stack as it was.
            if (!TryNumberNative(Fn(obj->code), obj->aux, obj->Text())) PerformLogicAndFlowControl(obj);
            break;
        case ObjKind::VarAssign: PerformLogicAndFlowControl(obj); break;
        case ObjKind::Command:
            switch (Cmd(obj->code)) {
            case Cmd::EvalStart:
            case Cmd::EvalEnd:
            case Cmd::NoOp:
            case Cmd::Duplicate:
            case Cmd::PopEvaluatedValue: PerformCommand(Cmd(obj->code)); break;
            default: return any;
            }
            break;
        default: return any;
        }
        // The same bookkeeping NextContent does for a plain advance: remember the place left, then
        // go on to the next sibling. The check at the top of the loop has already proved that this
        // sibling exists.
        thread.previousPointer = at;
        ++frame.ptr.i;
        // The first was counted by the caller; the budget is checked again there.
        if (any && ++steps > kStepBudget) return true;
        any = true;
    }
}

// Moves to the next object, climbing out of each finished container. From index 2 of a
// three-object container that sits at index 4 of its parent, it goes on to index 5 of the parent.
// When nothing follows, it leaves a null pointer and returns false. The current pointer must have
// a container on entry.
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
        // A container that is not found at its own index in the parent's content, such as one held
        // only by name, has no next sibling. The flow ends there instead of running on into
        // neighbouring content.
        if (index < 0 || size_t(index) >= ancestor->content.size() || ancestor->content[size_t(index)] != pointer.c) break;
        pointer = {ancestor, index + 1};
        success = true;
    }
    if (!success) pointer = Pointer{};
    st.CurrentPointer() = pointer;
    return success;
}

// Chooses where the flow goes after a step, in a fixed order: a waiting divert first, then the
// next object, and at the end of the content a return from a function, the end of a thread, or the
// end of an evaluation started by the game.
void Story::Impl::NextContent()
{
    // Saved before any move, since VisitChangedContainersDueToDivert compares this place with the
    // new one.
    st.CurrentThread().previousPointer = st.CurrentPointer();
    if (!st.divertedPointer.IsNull()) {
        st.CurrentPointer() = st.divertedPointer;
        // Cleared as soon as it is taken, or the following step would jump to the same target
        // again.
        st.divertedPointer = Pointer{};
        VisitChangedContainersDueToDivert();
        if (!st.CurrentPointer().IsNull()) return;
    }
    if (!IncrementContentPointer()) {
        bool didPop = false;
        // Running off the end of a function is a return without a value. The caller's frame is
        // current after the pop, and if it is in the middle of an expression it still expects a
        // result, so Void is pushed for it.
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
        // The frame or thread uncovered by the pop still stands where it was left, so it has to
        // advance once more. If that also runs off its end, the recursion unwinds the next level.
        if (didPop && !st.CurrentPointer().IsNull()) NextContent();
    }
}

// Performs the object if it is logic and tells Step whether it was: false means content, a choice
// point or no object. Diverts only set divertedPointer, and NextContent makes the jump.
bool Story::Impl::PerformLogicAndFlowControl(const Obj* obj)
{
    if (!obj) return false;
    switch (obj->kind) {
    case ObjKind::Divert: {
        // Flag 1 marks a conditional divert, whose condition is on the evaluation stack. A false
        // one still counts as logic done, and the flow falls through to the next object.
        if (obj->flags & 1) {
            Val condition = PopEval();
            if (!IsTruthy(condition)) return true;
        }
        DivertKind kind = DivertKind(obj->code);
        // Flag 2 means that the text names a variable holding the target, which is therefore
        // looked up anew each time the divert is taken.
        if (obj->flags & 2) {
            Val target = GetVariable(obj->Text());
            if (target.t == Val::T::Null) {
                Throw("Tried to divert using a target from a variable that could not be found (" + std::string(obj->Text()) + ")");
            }
            if (target.t != Val::T::Divert) {
                std::string message = "Tried to divert to a target from a variable, but the variable (" + std::string(obj->Text()) +
                                      ") didn't contain a divert target, it ";
                if (target.t == Val::T::Int && target.num == 0) message += "was empty/null (the value 0).";
                else message += "contained '" + ValText(target) + "'.";
                Throw(message);
            }
            st.divertedPointer = PointerAtPath(target.s);
        } else if (kind == DivertKind::External) {
            // Returns before the frame code below, because CallExternal pushes a frame itself when
            // it falls back to an ink function.
            CallExternal(std::string(obj->Text()), obj->aux);
            return true;
        } else {
            // A resolved target with an index of 0 or more is an object inside the container; a
            // negative index means the container itself, entered at its start.
            ResolveStatic(obj, st.CurrentPointer().c);
            if (obj->resolved == 1) {
                st.divertedPointer = obj->targetIndex >= 0 ? Pointer{obj->target, obj->targetIndex} : Pointer::StartOf(obj->target);
            } else {
                st.divertedPointer = Pointer{};
            }
        }
        // The frame is pushed after the target has been found: a target variable may be a
        // temporary of the calling frame, which must still be the current one during the lookup.
        // The caller's pointer stays on this divert, and NextContent moves the new frame to the
        // target.
        if (kind == DivertKind::Function) PushCallStack(PushPop::Function, 0, int(st.output.size()));
        else if (kind == DivertKind::Tunnel) PushCallStack(PushPop::Tunnel, 0, int(st.output.size()));
        if (st.divertedPointer.IsNull()) Throw("Divert resolution failed: " + std::string(obj->Text()));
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
        // Until the globals are declared, a name that is missing now may still become one, so
        // nothing about it is remembered before then.
        if (slot < 0 && globalsDeclared) {
            // Neither a global nor a list item (the lists never change): a temporary
            // of this frame, found without a look through globals and lists.
            if (obj->resolved == 0) obj->resolved = IsListItemName(obj->Text()) ? 2 : 1;
            if (obj->resolved == 1) {
                // A temporary that is absent, or that points to another variable, falls through to
                // GetVariable below.
                if (Val* temp = st.CurrentElement().Temp(obj->Text()); temp && temp->t != Val::T::VarPtr) {
                    PushEval(*temp);
                    return true;
                }
            } else {
                // A list item's name: the same one-item list every time, made once.
                auto [at, made] = listItemValues.try_emplace(obj);
                if (made) at->second = GetVariable(obj->Text());
                PushEval(at->second);
                return true;
            }
        }
        Val value = slot >= 0 && globals[size_t(slot)].t != Val::T::VarPtr ? globals[size_t(slot)] : GetVariable(obj->Text());
        if (value.t == Val::T::Null) {
            Warning("Variable not found: '" + std::string(obj->Text()) +
                    "'. Using default value of 0 (false). This can happen with temporary variables if the declaration hasn't yet been hit. "
                    "Globals are always given a default value on load if a value doesn't exist in the save state.");
            value = Val::Int(0);
        }
        PushEval(std::move(value));
        return true;
    }
    case ObjKind::ReadCountRef: {
        ResolveStatic(obj, st.CurrentPointer().c);
        // Visits are counted per container, so a target that resolves to an object inside one has
        // no count to read.
        if (obj->resolved != 1 || obj->targetIndex >= 0) Throw("Read count target not found: " + std::string(obj->Text()));
        PushEval(Val::Int(VisitCount(obj->target)));
        return true;
    }
    case ObjKind::Native: {
        if (TryNumberNative(Fn(obj->code), obj->aux, obj->Text())) return true;
        Val result = CallNative(Fn(obj->code), obj->aux, obj->Text());
        PushEval(std::move(result));
        return true;
    }
    default: return false;
    }
}

// Runs one command on the evaluation stack, the output or the call stack. Operands were pushed in
// written order, so they are popped last one first, and changing the order of the pops would swap
// the arguments.
void Story::Impl::PerformCommand(Cmd cmd)
{
    switch (cmd) {
    case Cmd::EvalStart:
        if (st.InExpressionEvaluation()) Throw("Already in expression evaluation?");
        // The mode belongs to the frame, so a function called from inside an expression has its
        // own setting, and the caller's is back when it returns.
        st.CurrentElement().inExpressionEvaluation = true;
        break;
    case Cmd::EvalEnd:
        if (!st.InExpressionEvaluation()) Throw("Not in expression evaluation mode");
        st.CurrentElement().inExpressionEvaluation = false;
        break;
    case Cmd::EvalOutput:
        // An empty stack outputs nothing and is no error. A Void result, as left by a function
        // without a return value, is taken off the stack and prints nothing either.
        if (!st.evalStack.empty()) {
            Val output = PopEval();
            if (output.t == Val::T::Int && output.num >= 0 && output.num < double(kSmallNumbers)) {
                PushToOutput(SmallNumberText(int(output.num)));
            } else if (output.t == Val::T::Str) {
                // Its text as it is, shared rather than copied.
                ChargeChars(output.s.size());
                PushToOutput(std::move(output));
            } else if (output.t != Val::T::Void) {
                std::string text = ValText(output);
                ChargeChars(text.size());
                PushToOutput(Val::Str(std::move(text)));
            }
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
        // A tunnel return takes one value off the stack whatever its kind: a divert target
        // replaces the place to return to, and anything else is dropped.
        if (popType == PushPop::Tunnel) {
            Val popped = PopEval();
            if (popped.t == Val::T::Divert) overrideTarget = std::move(popped);
        }
        // When the function was started by the game and not by the story, this ends that
        // evaluation and there is no ordinary frame to pop.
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
        // Popped before the override is set, so that the caller's frame is the one NextContent
        // sends to the new target. Without an override, that frame just steps past its divert.
        PopCallStack();
        if (overrideTarget.t == Val::T::Divert) st.divertedPointer = PointerAtPath(overrideTarget.s);
        break;
    }
    // The marker shows EndString how far back to collect. Evaluation is switched off so that the
    // content of the string lands in the output after the marker, and EndString switches it on
    // again.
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
            // Walks back to the marker that opened the tag. If the loop ends without finding one,
            // i has wrapped round to SIZE_MAX, which the resize below turns into 0.
            while (i-- > 0) {
                const Val& o = st.output[i];
                if (o.t == Val::T::BeginTag) break;
                if (o.IsControl()) Throw("Unexpected ControlCommand while extracting tag from choice");
                if (o.t == Val::T::Str) parts.push_back(&o.s);
            }
            // The pieces were gathered newest first, so they are joined from the back. They point
            // into the output, which must therefore not be cut until the text is built.
            for (size_t k = parts.size(); k-- > 0;) text += *parts[k];
            CountStringBytes(text.size() + parts.size());
            // Cuts at the index of the marker, so the marker goes along with the text. The record
            // of markers has to be rescanned because it may refer to places that are gone.
            st.output.resize(i == SIZE_MAX ? 0 : i);
            RescanMarkers(i == SIZE_MAX ? 0 : i);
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
        // Mostly one piece of text and no tags ("str", "^k12", "/str"): that piece is
        // the string, shared rather than copied.
        size_t pieces = 0, tags = 0, single = 0, begin = i;
        while (begin-- > 0) {
            const Val& o = st.output[begin];
            if (o.t == Val::T::BeginString) break;
            if (o.t == Val::T::Tag) ++tags;
            if (o.t == Val::T::Str) {
                ++pieces;
                single = begin;
            }
        }
        if (tags == 0 && pieces <= 1) {
            Val text = Val::View(Val::T::Str, std::string_view());
            // Moved out before the resize destroys the entry it lives in. With no pieces at all
            // the result is an empty string, which still has to be pushed because the expression
            // expects an operand.
            if (pieces == 1) text = std::move(st.output[single]);
            CountStringBytes(text.s.size());
            st.output.resize(begin == SIZE_MAX ? 0 : begin);
            RescanMarkers(begin == SIZE_MAX ? 0 : begin);
            st.CurrentElement().inExpressionEvaluation = true;
            PushEval(std::move(text));
            break;
        }
        // Tags found inside the string are not part of its text. They are copied before the output
        // is cut and then put back in their first order, while the text goes to the evaluation
        // stack.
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
        RescanMarkers(i == SIZE_MAX ? 0 : i);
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
            // A path that matches only in part is a warning, not an error, and gives the answers
            // ink uses for content not yet seen: -1 turns and 0 visits.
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
        // Both ends are included. RANDOM(1, 6) has a range of 6; the remainder runs from 0 to 5,
        // and adding the minimum gives 1 to 6.
        double range = maxValue.num - minValue.num + 1;
        // 9007199254740991 is 2^53 - 1, the end of the run of whole numbers a double represents
        // without gaps.
        if (!std::isfinite(range) || range > 9007199254740991.0) {
            range = 9007199254740991.0;
            Throw("RANDOM was called with a range that exceeds the size that ink numbers can use.");
        }
        if (range <= 0) {
            Throw("RANDOM was called with minimum as " + NumberToText(minValue.num) + " and maximum as " +
                  NumberToText(maxValue.num) + ". The maximum must be larger");
        }
        // The seed mixes the story's own seed with the last number drawn, so the same seed and the
        // same order of draws repeat the same results. LIST_RANDOM shares this state, so each draw
        // there shifts the ones here.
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
        // Reset so that the numbers that follow depend on the new seed alone and not on what was
        // drawn before.
        st.previousRandom = 0;
        PushEval(Val::Marker(Val::T::Void));
        break;
    }
    // Turns a count into an index from zero: on the first visit the count is 1 and the index is 0.
    case Cmd::VisitIndex: PushEval(Val::Int(VisitCount(st.CurrentPointer().c) - 1)); break;
    case Cmd::SequenceShuffleIndex: PushEval(Val::Int(NextSequenceShuffleIndex())); break;
    case Cmd::StartThread: break; // the step pushes the thread once the pointer has moved on
    case Cmd::Done:
        // Inside a thread, Done ends that thread only, and the one beneath carries on. Otherwise
        // the flow stops here, marked as a deliberate ending and not as content that ran out.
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
        // Stays an empty list when no item has the wanted value. If several items share the value,
        // the first in the definition is taken.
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
        // Bounds may be given as values or as lists. A list stands for its lowest value as the
        // minimum and its highest as the maximum, so a minimum list with the values 2 and 5 starts
        // the range at 2. An empty list leaves the default limit in place.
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
            // The origins are kept even if no item falls within the range, so an empty result
            // still knows which lists it came from.
            out.originNames = OriginNames(list);
            // Sorted in a copy, by value and then by list name, so the order of the result does
            // not depend on how the source stores its items.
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
        // An empty list gives an empty result and draws no number, so it does not disturb later
        // random results.
        if (!list.items.empty()) {
            double seed = st.storySeed + st.previousRandom;
            double next = NextRandom(seed);
            // The remainder picks a position: a draw of 48271 over five items gives index 1. The
            // order in which the items are stored therefore affects the outcome.
            size_t index = size_t(std::fmod(next, double(list.items.size())));
            out.items.push_back(list.items[index]);
            st.previousRandom = next;
        }
        PushEval(Val::ListOf(std::move(out)));
        break;
    }
    }
}

// Takes one choice text off the stack together with the tags beneath it. The tags lie underneath
// because EndTag pushes each one while the string is still open, and EndString pushes the finished
// text after them.
Val Story::Impl::PopChoiceStringAndTags(std::vector<std::string>& tags)
{
    Val text = PopEval();
    if (text.t != Val::T::Str) Throw("choice text must be a string");
    // In the order they come off the stack; the caller turns them round once.
    while (!st.evalStack.empty() && st.evalStack.back().t == Val::T::Tag) {
        Val tag = PopEval();
        CountStringBytes(tag.s.size());
        tags.emplace_back(tag.s);
    }
    CountStringBytes(text.s.size());
    return text;
}

// Turns a choice point into a ChoiceRecord, unless its condition or an earlier visit hides it. Its
// operands come off the stack in reverse: the condition, then the choice-only text, then the start
// text.
void Story::Impl::ProcessChoice(const Obj* point)
{
    bool show = true;
    if (point->flags & kHasCondition) {
        Val condition = PopEval();
        // Only noted for now. The texts below have to be popped for a hidden choice too, or they
        // would stay on the stack as operands for whatever runs next.
        if (!IsTruthy(condition)) show = false;
    }
    Val startText, choiceOnlyText; // their texts stay where they are until joined
    std::vector<std::string> tags;
    if (point->flags & kHasChoiceOnlyContent) choiceOnlyText = PopChoiceStringAndTags(tags);
    if (point->flags & kHasStartContent) startText = PopChoiceStringAndTags(tags);
    // With start tags a and b and a choice-only tag c, the pops collect c, b, a, and a single
    // reversal restores the order of both groups.
    std::reverse(tags.begin(), tags.end()); // as written
    ResolveStatic(point, st.CurrentPointer().c);
    if (point->resolved != 1) Throw("Choice target not found: " + std::string(point->Text()));
    Pointer target{point->target, point->targetIndex};
    if (point->flags & kOnceOnly) {
        // Once-only is decided by the visit count of the target, and only containers have one.
        if (target.i >= 0) Throw("a choice must target a container: " + std::string(point->Text()));
        if (VisitCount(target.c) > 0) show = false;
    }
    if (!show) return;
    if (st.choices.size() >= kMaxChoices) Throw("too many choices at once");
    ChoiceRecord choice;
    choice.target = target;
    choice.targetPath = target.c->Path();
    choice.invisibleDefault = point->flags & kInvisibleDefault;
    // The choice keeps a fork of the thread as it is now, so that taking it later resumes with
    // this call stack, however far the flow has run in the meantime.
    choice.thread = std::make_shared<const Thread>(ForkThread());
    choice.tags = std::move(tags);
    CountStringBytes(startText.s.size() + choiceOnlyText.s.size());
    // The two texts joined, without the spaces and tabs at either end.
    std::string_view first = startText.s, second = choiceOnlyText.s;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!first.empty() && blank(first.front())) first.remove_prefix(1);
    // Only the outer ends of the joined text are trimmed. If the start text is blank, the left end
    // lies in the second text, and likewise the right end lies in the first when the second is
    // blank. "  Hello " and " world " join as "Hello  world", with both inner spaces kept.
    if (first.empty()) {
        while (!second.empty() && blank(second.front())) second.remove_prefix(1);
    }
    while (!second.empty() && blank(second.back())) second.remove_suffix(1);
    if (second.empty()) {
        while (!first.empty() && blank(first.back())) first.remove_suffix(1);
    }
    choice.text.reserve(first.size() + second.size());
    choice.text.append(first).append(second);
    st.choices.push_back(std::move(choice));
}

// Calls a function bound by the game, or enters an ink function of the same name as a fallback.
// The bound call finishes here and pushes its result, while the fallback only prepares a frame and
// a divert for NextContent to follow.
void Story::Impl::CallExternal(const std::string& name, int arguments)
{
    auto it = externals.find(name);
    // A snapshot means the story is running ahead of the line. Nothing is called and the arguments
    // stay on the stack; the flag reports why.
    if (it != externals.end() && !it->second.lookaheadSafe && snapshot) {
        // Not safe to run ahead of the line: stop the lookahead here.
        sawLookaheadUnsafeFunctionAfterNewline = true;
        return;
    }
    if (it == externals.end()) {
        // The arguments are left on the evaluation stack, where the ink function picks them up as
        // its parameters.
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
    // Checked before the first pop, so a shortage is reported under the function's name.
    if (int(st.evalStack.size()) < arguments) Throw("not enough arguments on the evaluation stack for " + name);
    std::vector<Value> args(static_cast<size_t>(arguments));
    // The last argument is on top, so the array is filled from its end: for three arguments,
    // places 2, 1 and then 0.
    for (int i = arguments - 1; i >= 0; --i) args[size_t(i)] = ToPublic(PopEval());
    // A copy, so that the callable outlives its entry if the call itself changes the bindings.
    ExternalFunction function = it->second.function;
    Value result = function(args);
    if (result.kind == Value::Kind::Null) PushEval(Val::Marker(Val::T::Void));
    else PushEval(FromPublic(result));
}

// Picks the element to show for this pass through a shuffle. Nothing about the order is stored:
// each call rebuilds the draw for the current round and replays it up to the current pass, so
// within one round no element repeats.
int Story::Impl::NextSequenceShuffleIndex()
{
    Val count = PopEval();
    if (count.t != Val::T::Int) Throw("expected number of elements in sequence for shuffle index");
    Container* sequence = st.CurrentPointer().c;
    double elements = count.num;
    Val seqCountValue = PopEval();
    if (seqCountValue.t != Val::T::Int) Throw("expected a sequence count for shuffle index");
    // The upper limit bounds the list built below, and a count of zero would make the divisions
    // meaningless.
    if (elements <= 0 || elements > 100000) Throw("bad number of elements in a shuffle");
    double seqCount = seqCountValue.num;
    // A count divided by zero is infinite, and has no place in the sequence.
    if (!std::isfinite(seqCount)) Throw("shuffle index out of range");
    // Splits the count into a round and a place within it. With 3 elements and a count of 4, the
    // round is 1 and the place is 1: the second pick of the second round.
    double loopIndex = std::floor(seqCount / elements);
    double iterationIndex = std::fmod(seqCount, elements);
    // Each pick takes one number out of the list of those left: charged before the work.
    steps += long(elements) + long((iterationIndex + 1) * elements / 64);
    // The charge covers building the list and shifting it at each erase: 100 elements at place 63
    // cost 100 + 64 * 100 / 64 = 200 steps.
    CheckBudget();
    double hash = 0;
    // The seed is built from values that stay the same for a whole round: the path's bytes summed,
    // the round and the story seed. Anything that changed between passes would break the replay
    // and let elements repeat.
    for (unsigned char c : sequence->Path()) hash += c;
    double seed = hash + loopIndex + st.storySeed;
    // One generator for the whole draw: each pick reseeds from the previous number.
    double s = std::fmod(seed, 2147483647.0);
    // The same folding as in NextRandom, which cannot be called here because the state is carried
    // on as a whole number where possible.
    if (s <= 0) s += 2147483646.0;
    std::vector<int> unpicked;
    for (int i = 0; i < int(elements); ++i) unpicked.push_back(i);
    // A whole s stays whole and below 2^31, so the product is exact in 64 bits.
    const bool whole = s == std::floor(s);
    auto state = int64_t(s);
    for (int i = 0; i <= int(iterationIndex); ++i) {
        if (whole) {
            state = state * 48271 % 2147483647;
            s = double(state);
        } else {
            s = std::fmod(s * 48271.0, 2147483647.0);
        }
        size_t chosen = whole ? size_t(state % int64_t(unpicked.size())) : size_t(std::fmod(s, double(unpicked.size())));
        int chosenIndex = unpicked[chosen];
        // Removing the pick is what prevents repeats. With 3 elements and a starting state of 1,
        // the first state 48271 picks place 1 of {0, 1, 2}, and the next, 182605794, picks place 0
        // of {0, 2}; the round runs 1, 0, 2.
        unpicked.erase(unpicked.begin() + long(chosen));
        if (i == int(iterationIndex)) return chosenIndex;
    }
    Throw("shuffle index out of range");
}

// Sends the flow to a new place and drops the choices on offer. Visits are counted against the
// current thread's previousPointer, so a caller that swaps threads must do it first.
void Story::Impl::ChoosePathPointer(Pointer p, bool incrementTurn)
{
    st.choices.clear();
    // With -1 the visit counting below would return at once, so the pointer is set to the first
    // content instead.
    if (!p.IsNull() && p.i == -1) p.i = 0;
    st.CurrentPointer() = p;
    if (incrementTurn) ++st.turnIndex;
    VisitChangedContainersDueToDivert();
}

// Follows an invisible default choice when nothing else is on offer. One visible choice is enough
// to refuse, since the decision then belongs to the player. With several defaults the first is
// taken.
bool Story::Impl::TryFollowDefaultInvisibleChoice()
{
    if (st.choices.empty()) return false;
    for (const ChoiceRecord& c : st.choices) {
        if (!c.invisibleDefault) return false;
    }
    // Copied, because ChoosePathPointer empties the list it comes from.
    ChoiceRecord choice = st.choices[0];
    // The whole set of threads is replaced by the one kept in the choice, so the flow resumes with
    // the call stack from the moment the choice was made.
    st.threads.clear();
    st.threads.push_back(*choice.thread);
    // With a snapshot held, the story may yet be taken back to before this choice, so it goes on
    // in a fresh fork. ForkThread works on the current thread, which is why the choice's thread is
    // put in place first.
    if (snapshot) {
        Thread forked = ForkThread();
        st.threads.back() = std::move(forked);
    }
    // No turn is added, as the player did not choose anything.
    ChoosePathPointer(choice.target, false);
    return true;
}

// Collects the names of external functions that the story calls but that are neither bound nor,
// where fallbacks are allowed, matched by a container named in the root. Each name is listed once,
// in the order first met.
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
                // Containers with a name are left to the loop over c->named below, so that they
                // are not walked twice.
                if (static_cast<Container*>(o)->Name().empty()) next.push_back(static_cast<Container*>(o));
            } else if (o->kind == ObjKind::Divert && DivertKind(o->code) == DivertKind::External) {
                if (externals.count(std::string(o->Text()))) continue;
                if (allowFallbacks && content.root->Named(o->Text())) continue;
                if (std::find(missing.begin(), missing.end(), o->Text()) == missing.end()) missing.emplace_back(o->Text());
            }
        }
        for (auto& [name, child] : c->named) next.push_back(child);
        // Visit in authored order.
        for (size_t i = next.size(); i-- > 0;) todo.push_back(next[i]);
    }
}

} // namespace ink

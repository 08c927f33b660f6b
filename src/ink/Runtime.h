#pragma once
// Runtime values and the mutable state of a story being played: call stack,
// threads, output stream, evaluation stack, choices. Internal to the runtime.
#include "ink/Content.h"

#include <memory>
#include <string>
#include <vector>

namespace ink {

struct Val {
    enum class T : uint8_t {
        Null, Int, Float, Bool, Str, Divert, VarPtr, List, Void, Tag,
        // Output stream markers.
        Glue, BeginString, BeginTag, EndTag
    };
    T t = T::Null;
    int32_t ctx = -1;  // VarPtr: context index
    double num = 0;    // Int, Float, Bool
    // Str, Tag: text; Divert: path; VarPtr: name. A view of the story's own text,
    // or of text made while playing that `owner` keeps, so copies never copy characters.
    std::string_view s;
    // List: the items, which `owner` keeps. One owner for text and list alike keeps
    // a value small and cheap to move.
    const InkList* list = nullptr;
    std::shared_ptr<const void> owner;

    void SetText(std::string v)
    {
        auto text = std::make_shared<const std::string>(std::move(v));
        s = *text;
        owner = std::move(text);
    }
    void SetList(std::shared_ptr<const InkList> l)
    {
        list = l.get();
        owner = std::move(l);
    }

    static Val Int(double v) { Val x; x.t = T::Int; x.num = v; return x; }
    static Val Float(double v) { Val x; x.t = T::Float; x.num = v; return x; }
    static Val Bool(bool v) { Val x; x.t = T::Bool; x.num = v ? 1 : 0; return x; }
    static Val Str(std::string v) { Val x; x.t = T::Str; x.SetText(std::move(v)); return x; }
    static Val View(T t, std::string_view v) { Val x; x.t = t; x.s = v; return x; }
    static Val Marker(T t) { Val x; x.t = t; return x; }
    static Val ListOf(InkList l) { Val x; x.t = T::List; x.SetList(std::make_shared<const InkList>(std::move(l))); return x; }

    bool IsText() const { return t == T::Str; }
    bool IsNewline() const { return t == T::Str && s.size() == 1 && s[0] == '\n'; }
    bool IsInlineWhitespace() const
    {
        if (t != T::Str) return false;
        for (char c : s) {
            if (c != ' ' && c != '\t') return false;
        }
        return true;
    }
    bool IsNonWhitespace() const { return t == T::Str && !IsNewline() && !IsInlineWhitespace(); }
    bool IsControl() const { return t == T::BeginString || t == T::BeginTag || t == T::EndTag; }
};

struct Pointer {
    Container* c = nullptr;
    int32_t i = -1;
    bool IsNull() const { return c == nullptr; }
    Obj* Resolve() const
    {
        if (!c) return nullptr;
        if (i < 0) return c;
        if (c->content.empty()) return c;
        if (size_t(i) >= c->content.size()) return nullptr;
        return c->content[size_t(i)];
    }
    static Pointer StartOf(Container* c) { return {c, 0}; }
};

enum class PushPop : uint8_t { Tunnel, Function, FunctionEvaluationFromGame };

struct Element {
    PushPop type = PushPop::Tunnel;
    Pointer ptr;
    bool inExpressionEvaluation = false;
    std::vector<std::pair<std::string_view, Val>> temps; // names view the story's text
    int evalHeight = 0;
    int functionStart = 0;

    Val* Temp(std::string_view name)
    {
        for (auto& [key, value] : temps) {
            if (key == name) return &value;
        }
        return nullptr;
    }
};

// A thread's call stack, shared between copies: the lookahead snapshot, forked
// threads and the threads kept by choices copy it in constant time, and a frame
// below the top is copied only when one side changes it. The top frame, which
// every step reads and writes, is held directly. Deep stacks therefore cost
// nothing per line. TakeWork() counts frames walked or copied, for the step budget.
class CallStack {
public:
    CallStack() = default;
    // A copy shares the frames, never the spare node.
    CallStack(const CallStack& other) : top(other.top), below(other.below), count(other.count) {}
    CallStack(CallStack&& other) noexcept
        : top(std::move(other.top)), below(std::move(other.below)), count(other.count)
    {
        other.count = 0;
    }
    CallStack& operator=(const CallStack& other)
    {
        if (this != &other) {
            std::shared_ptr<Node> keep = other.below; // other may share this stack's frames
            Release();
            top = other.top;
            below = std::move(keep);
            count = other.count;
        }
        return *this;
    }
    CallStack& operator=(CallStack&& other) noexcept
    {
        if (this != &other) {
            Release();
            top = std::move(other.top);
            below = std::move(other.below);
            count = other.count;
            other.count = 0;
        }
        return *this;
    }
    ~CallStack() { Release(); }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Element& back() { return top; }
    const Element& back() const { return top; }
    // Frame i counted from the bottom; walks down from the top.
    Element& operator[](size_t i)
    {
        if (i + 1 == count) return top;
        Unshare(below);
        Node* node = below.get();
        for (size_t k = count - 2; k > i; --k) {
            Unshare(node->below);
            node = node->below.get();
            ++walked;
        }
        return node->element;
    }
    // Frames from the top down while visit returns true.
    template <class Visit>
    void FromTop(Visit visit)
    {
        if (!count || !visit(top) || !below) return;
        Unshare(below);
        Node* node = below.get();
        while (node && visit(node->element)) {
            if (node->below) Unshare(node->below);
            node = node->below.get();
            ++walked;
        }
    }
    void push_back(Element e)
    {
        if (count) {
            std::shared_ptr<Node> node = spare ? std::move(spare) : std::make_shared<Node>();
            node->element = std::move(top);
            node->below = std::move(below);
            below = std::move(node);
        }
        top = std::move(e);
        ++count;
    }
    void pop_back()
    {
        if (--count == 0) {
            top = Element{};
            return;
        }
        if (below.use_count() == 1) {
            top = std::move(below->element);
            std::shared_ptr<Node> next = std::move(below->below);
            spare = std::move(below); // the next call reuses it: calls and returns come in pairs
            below = std::move(next);
        } else {
            top = below->element;
            below = std::shared_ptr<Node>(below->below);
            ++walked;
        }
    }
    size_t TakeWork() const
    {
        size_t w = walked;
        walked = 0;
        return w;
    }

private:
    struct Node {
        Element element;
        std::shared_ptr<Node> below;
    };
    void Unshare(std::shared_ptr<Node>& link) const
    {
        if (link.use_count() > 1) {
            link = std::make_shared<Node>(*link);
            ++walked;
        }
    }
    // Frames this stack alone holds are freed one by one: a long chain freed by
    // its own destructors would recurse as deep as the stack.
    void Release()
    {
        while (below && below.use_count() == 1) {
            std::shared_ptr<Node> next = std::move(below->below);
            below = std::move(next);
        }
        below.reset();
        count = 0;
    }

    Element top;
    std::shared_ptr<Node> below;
    size_t count = 0;
    mutable size_t walked = 0;
    std::shared_ptr<Node> spare; // this stack's alone, empty of frames
};

struct Thread {
    CallStack callstack;
    int threadIndex = 0;
    Pointer previousPointer;
};

struct ChoiceRecord {
    std::string text;
    Pointer target;
    std::string targetPath;
    bool invisibleDefault = false;
    std::vector<std::string> tags;
    std::shared_ptr<const Thread> thread;
    int index = 0;
};

struct FlowState {
    std::vector<Thread> threads;
    int threadCounter = 0;
    std::vector<Val> output;
    // Positions of the last glue and the last string start in output (-1: none),
    // so the checks made on every push need not look back over the whole line.
    long lastGlue = -1;
    long lastBeginString = -1;
    std::vector<Val> evalStack;
    std::vector<ChoiceRecord> choices;
    Pointer divertedPointer;
    int turnIndex = -1;
    double storySeed = 0;
    double previousRandom = 0;
    bool didSafeExit = false;
    size_t errorCount = 0;
    size_t warningCount = 0;

    Thread& CurrentThread() { return threads.back(); }
    CallStack& Elements() { return threads.back().callstack; }
    Element& CurrentElement() { return threads.back().callstack.back(); }
    Pointer& CurrentPointer() { return CurrentElement().ptr; }
    bool InExpressionEvaluation() { return CurrentElement().inExpressionEvaluation; }
    bool CanPop() { return Elements().size() > 1; }
    bool CanPop(PushPop type) { return CanPop() && CurrentElement().type == type; }
    bool ElementIsEvaluateFromGame() { return CurrentElement().type == PushPop::FunctionEvaluationFromGame; }
    bool CanPopThread() { return threads.size() > 1 && !ElementIsEvaluateFromGame(); }
};

} // namespace ink

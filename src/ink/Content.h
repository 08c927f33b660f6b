#pragma once
// The loaded, immutable form of a compiled story: containers of content
// objects, list definitions, and path lookup. Built once by LoadContent.
//
// Where the compiled format leaves the runtime a choice, and what this one does:
// - Variables are named, never numbered: every reference and assignment carries
//   the name, and temporaries come into being when their declaration runs, in the
//   frame that runs it (reference parameters reach them from other frames). There
//   are no slots to give out at load. A global's slot is found on first use, once
//   the declarations have run, and kept in the reference (globals shadow
//   temporaries, so it stays right); a name that is neither a global nor a list
//   item is marked as such and read straight from the frame's short list.
// - An object that means the same wherever it stands is loaded once and shared:
//   commands, operators, glue, line ends, small whole numbers, true and false,
//   texts, variable references and assignments, diverts to absolute paths. What
//   such an object finds out on first use (a global's slot, a target) holds for
//   every place. A relative path (".^.b") starts from the container the object
//   stands in, which the pointer that reaches it names; such objects stay one per
//   place, since each caches its own target.
// - The JSON is not kept: the texts it holds are copied, as they are read, into
//   chunks that never move; read from a source, it is never held whole either.
// - Numbers are doubles, integers included, as in the reference (which runs on
//   JavaScript): an integer result past 2^53 rounds as it does there.
// - After a line's newline the story runs on to see whether glue joins the next
//   line, then goes back to where the line ended and runs that content again on
//   the next Continue, as the reference does: between two lines the host may set
//   variables or bind functions, and the next line must see that.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ink {

namespace json {
class Reader;
}

enum class ObjKind : uint8_t {
    Container, Text, Glue, Int, Float, Bool, DivertTargetLit, VarPointerLit, ListLit,
    Command, Native, Divert, ChoicePoint, VarRef, ReadCountRef, VarAssign, LegacyTag, Void
};

enum class Cmd : uint8_t {
    EvalStart, EvalOutput, EvalEnd, Duplicate, PopEvaluatedValue, PopFunction, PopTunnel,
    BeginString, EndString, NoOp, ChoiceCount, Turns, TurnsSince, ReadCount, Random,
    SeedRandom, VisitIndex, SequenceShuffleIndex, StartThread, Done, End, ListFromInt,
    ListRange, ListRandom, BeginTag, EndTag
};

enum class Fn : uint8_t {
    Add, Subtract, Divide, Multiply, Mod, Negate, Equal, Greater, Less, GreaterEq, LessEq,
    NotEquals, Not, And, Or, Min, Max, Pow, Floor, Ceiling, Int, Float, Has, Hasnt, Intersect,
    ListMin, ListMax, All, Count, ValueOfList, Invert
};

enum class DivertKind : uint8_t { Goto, Function, Tunnel, External };

// Choice point flags as the compiler writes them.
enum ChoiceFlag : uint8_t {
    kHasCondition = 1, kHasStartContent = 2, kHasChoiceOnlyContent = 4, kInvisibleDefault = 8, kOnceOnly = 16
};

struct Container;

// A run of some kind of element, in chunks that never move: a run is placed whole
// in one, so that a container can point at its own.
template <class T>
class RunStore {
public:
    T* Keep(const T* items, size_t count)
    {
        constexpr size_t kChunk = 65536 / sizeof(T); // 64 KB a chunk
        if (count == 0) return nullptr;
        if (chunks.empty() || size - used < count) {
            size = count > kChunk ? count : kChunk;
            chunks.emplace_back(new T[size]);
            used = 0;
        }
        T* run = chunks.back().get() + used;
        std::copy(items, items + count, run);
        used += count;
        return run;
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks;
    size_t used = 0, size = 0;
};

// The spans of runs are packed to four bytes, so that a container's two take 24
// bytes instead of 32: tens of thousands of containers hold them.
#pragma pack(push, 4)

// A container's named children: a run in Content's store of them.
struct NamedSpan {
    using Entry = std::pair<std::string_view, Container*>;
    Entry* items = nullptr;
    uint32_t count = 0;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Entry* begin() const { return items; }
    Entry* end() const { return items + count; }
};

#pragma pack(pop)

struct Obj {
    ObjKind kind = ObjKind::Void;
    uint8_t code = 0;  // Cmd, Fn or DivertKind
    uint8_t flags = 0; // choice flags; divert: 1 conditional, 2 variable target; assign: 1 global, 2 new; container: counting
    mutable uint8_t resolved = 0; // static targets: 0 not yet, 1 found, 2 missing; variable references: 1 may be a temporary, 2 a list item
    union {
        int32_t aux = 0; // external argument count, pointer context, literal list index
        int32_t index;   // containers: position in parent's content, -1 for named-only containers
    };
    union {
        mutable int32_t targetIndex = -1; // diverts, choice points, read counts
        mutable int32_t globalSlot;       // variable references and assignments: -1 unknown, -2 no global
        int32_t countSlot;                // containers: index into the visit and turn tables, or -1
    };
    // Text, path, variable name: a view into Content's source, held as pointer and
    // size so that an object takes 32 bytes.
    uint32_t textSize = 0;
    const char* textData = nullptr;
    union {
        double number = 0;                // literals
        mutable Container* target;        // static targets resolve once, on first use
    };

    std::string_view Text() const { return {textData, textSize}; }
    void SetText(std::string_view text)
    {
        textData = text.data();
        textSize = uint32_t(text.size());
    }
};

// A container's content: a run in Content's one flat array of object pointers.
#pragma pack(push, 4)
struct ContentSpan {
    Obj* const* items = nullptr;
    uint32_t count = 0;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Obj* operator[](size_t i) const { return items[i]; }
    Obj* const* begin() const { return items; }
    Obj* const* end() const { return items + count; }
};
#pragma pack(pop)

// Only containers know their place: the objects in them are reached through a
// pointer that names the container, and many places share one object.
// A story has tens of thousands, most of them small: the name is the object's
// text, the counting flags its flags (1 visits, 2 turns, 4 count at start only),
// and what only a few need is kept apart, so that a container takes 72 bytes.
struct Container : Obj {
    Container* parent = nullptr;
    ContentSpan content;
    NamedSpan named;
    // Its position and count slot are kept in fields no container uses otherwise.
    Container() { index = -1; countSlot = -1; }

    std::string_view Name() const { return Text(); }
    bool VisitsCounted() const { return flags & 1; }
    bool TurnsCounted() const { return flags & 2; }
    bool CountingAtStartOnly() const { return flags & 4; }
    Container* Named(std::string_view key) const;
    // "knot.0.c-1": names where a container has one, else positions; built on first use.
    const std::string& Path() const;
    // Large containers find children by name through a map of the kept names.
    void IndexNames();

private:
    struct Extra {
        std::unordered_map<std::string_view, Container*> namedIndex; // only for large containers
        std::unique_ptr<std::string> path; // few containers are ever asked
    };
    mutable std::unique_ptr<Extra> extra;
};

struct ListDefinition {
    std::string name;
    std::vector<std::pair<std::string, int>> items; // in authored order
};

struct ListItemRef {
    int32_t origin = -1; // index into Content::lists
    int32_t item = -1;   // index into that definition's items
    int32_t value = 0;
};

struct InkList {
    std::vector<ListItemRef> items; // in insertion order
    std::vector<int32_t> originNames; // used while the list is empty
};

// Objects allocated in large chunks: addresses stay put, and freeing is cheap.
template <class T>
class Arena {
public:
    T* New()
    {
        if (chunks.empty() || used == kChunk) {
            chunks.emplace_back(new T[kChunk]);
            used = 0;
        }
        return &chunks.back()[used++];
    }
    // Objects are numbered in the order they were made.
    size_t Count() const { return chunks.empty() ? 0 : (chunks.size() - 1) * kChunk + used; }
    T& At(size_t i) { return chunks[i / kChunk][i % kChunk]; }
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (size_t k = 0; k < chunks.size(); ++k) {
            size_t count = k + 1 == chunks.size() ? used : kChunk;
            for (size_t i = 0; i < count; ++i) visit(chunks[k][i]);
        }
    }

private:
    static constexpr size_t kChunk = 2048;
    std::vector<std::unique_ptr<T[]>> chunks;
    size_t used = 0;
};

struct Content {
    // The names and texts of the story, copied as they are read; names and texts
    // view them. The JSON itself is not kept: most of it is structure.
    RunStore<char> texts;
    std::string_view KeepText(std::string_view text)
    {
        return text.empty() ? std::string_view() : std::string_view(texts.Keep(text.data(), text.size()), text.size());
    }
    Arena<Obj> objects;
    RunStore<Obj*> contentRuns;
    RunStore<NamedSpan::Entry> namedRuns;
    Arena<Container> containers;
    Container* root = nullptr;
    std::vector<ListDefinition> lists;
    std::vector<InkList> literalLists;
    int countSlots = 0;

    // Returns an empty string on success, else why the JSON was refused. The
    // second reads the JSON a piece at a time from `read` (0 at the end).
    std::string Load(std::string_view json);
    std::string Load(const std::function<size_t(char* into, size_t room)>& read);
    std::string LoadListDefs(json::Reader& in);
    int ListIndex(std::string_view name) const;

private:
    std::string Load(json::Reader& in, size_t sizeHint);
};

} // namespace ink

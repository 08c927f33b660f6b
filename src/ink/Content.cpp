/*
 * Turns compiled ink JSON into a tree of containers and content objects. Content::Load walks the
 * story's top-level object once and hands "root" to a Loader, which builds containers recursively
 * from the reader's tokens, gathering children on shared stacks before storing them as runs. Equal
 * objects are often shared, so an object does not tell where it stands. List values may name lists
 * defined later in the input, so they wait in pending tables until the end of Load. Loading
 * reports failure by a returned message; an empty string means success.
 */
#include "ink/Content.h"

#include "ink/Json.h"
#include "ink/NumberText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace ink {


// Uses the hash index where IndexNames has built one and otherwise scans the few entries there
// are. An unknown name gives null.
Container* Container::Named(std::string_view key) const
{
    if (extra && !extra->namedIndex.empty()) {
        auto it = extra->namedIndex.find(key);
        return it == extra->namedIndex.end() ? nullptr : it->second;
    }
    for (const auto& [name, child] : named) {
        if (name == key) return child;
    }
    return nullptr;
}

// Containers of up to twelve names get no index, as a scan serves them. It reads the finished
// named run, so LoadContainer calls it only after storing that run.
void Container::IndexNames()
{
    if (named.size() <= 12) return;
    if (!extra) extra = std::make_unique<Extra>();
    for (auto& [key, child] : named) extra->namedIndex.emplace(key, child);
}

// Built on first request and then kept, so parents, names and indices must be settled before the
// first call. The root's path is empty. A container named "b" under the root gives "b", and its
// unnamed child at index 2 gives "b.2".
const std::string& Container::Path() const
{
    if (extra && extra->path) return *extra->path;
    // The parent's path, kept as well: the containers asked for are mostly
    // children of the same few. Nesting is bounded by the JSON reader's depth cap.
    std::string out;
    if (parent) {
        // A direct child of the root skips this, which spares it a leading dot.
        if (parent->parent) {
            out = parent->Path();
            out += '.';
        }
        if (!Name().empty()) out += Name();
        else out += std::to_string(index);
    }
    if (!extra) extra = std::make_unique<Extra>();
    extra->path = std::make_unique<std::string>(std::move(out));
    return *extra->path;
}

// The position returned here is what list items store as their origin, so the order of lists must
// not change after loading. The first list of a name wins, and an unknown name gives -1.
int Content::ListIndex(std::string_view name) const
{
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].name == name) return int(i);
    }
    return -1;
}

namespace {

struct CommandName {
    std::string_view name;
    Cmd cmd;
};
// A command's position here is both its result from LookupName and its slot in sharedCommands, so
// the table must not outgrow that array's 64 places.
constexpr CommandName kCommands[] = {
    {"ev", Cmd::EvalStart}, {"out", Cmd::EvalOutput}, {"/ev", Cmd::EvalEnd}, {"du", Cmd::Duplicate},
    {"pop", Cmd::PopEvaluatedValue}, {"~ret", Cmd::PopFunction}, {"->->", Cmd::PopTunnel},
    {"str", Cmd::BeginString}, {"/str", Cmd::EndString}, {"nop", Cmd::NoOp},
    {"choiceCnt", Cmd::ChoiceCount}, {"turn", Cmd::Turns}, {"turns", Cmd::TurnsSince},
    {"readc", Cmd::ReadCount}, {"rnd", Cmd::Random}, {"srnd", Cmd::SeedRandom},
    {"visit", Cmd::VisitIndex}, {"seq", Cmd::SequenceShuffleIndex}, {"thread", Cmd::StartThread},
    {"done", Cmd::Done}, {"end", Cmd::End}, {"listInt", Cmd::ListFromInt}, {"range", Cmd::ListRange},
    {"lrnd", Cmd::ListRandom}, {"#", Cmd::BeginTag}, {"/#", Cmd::EndTag},
};

struct NativeName {
    std::string_view name;
    Fn fn;
    // Handed on as aux of the object that LoadString makes for the function.
    int parameters;
};
constexpr NativeName kNatives[] = {
    {"+", Fn::Add, 2}, {"-", Fn::Subtract, 2}, {"/", Fn::Divide, 2}, {"*", Fn::Multiply, 2},
    {"%", Fn::Mod, 2}, {"_", Fn::Negate, 1}, {"==", Fn::Equal, 2}, {">", Fn::Greater, 2},
    {"<", Fn::Less, 2}, {">=", Fn::GreaterEq, 2}, {"<=", Fn::LessEq, 2}, {"!=", Fn::NotEquals, 2},
    {"!", Fn::Not, 1}, {"&&", Fn::And, 2}, {"||", Fn::Or, 2}, {"MIN", Fn::Min, 2}, {"MAX", Fn::Max, 2},
    {"POW", Fn::Pow, 2}, {"FLOOR", Fn::Floor, 1}, {"CEILING", Fn::Ceiling, 1}, {"INT", Fn::Int, 1},
    {"FLOAT", Fn::Float, 1}, {"?", Fn::Has, 2}, {"!?", Fn::Hasnt, 2}, {"L^", Fn::Intersect, 2},
    {"LIST_MIN", Fn::ListMin, 1}, {"LIST_MAX", Fn::ListMax, 1}, {"LIST_ALL", Fn::All, 1},
    {"LIST_COUNT", Fn::Count, 1}, {"LIST_VALUE", Fn::ValueOfList, 1}, {"LIST_INVERT", Fn::Invert, 1},
};

// A short name as one number: up to seven bytes and the length, so that names
// compare as integers (a switch over keys, a table of commands). Longer names keep
// their first seven bytes; the caller compares those whole.
constexpr uint64_t PackName(std::string_view text)
{
    const size_t n = text.size();
    // The length sits in the top byte, held to 255 so that it fits, and the first character in the
    // lowest. "ev" becomes 0x0200000000007665: length 2, then 'v' (0x76) above 'e' (0x65).
    uint64_t packed = uint64_t(n < 255 ? n : 255) << 56;
    // The plain loop below serves constant evaluation, where memcpy is not allowed, and big-endian
    // machines. Both ways must give the same number, since KeyOf compares case labels packed by
    // the compiler with keys packed at run time.
    if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
        // Two loads that may overlap (the bytes they share are the same) instead of a loop.
        const char* p = text.data();
        auto load = [p](size_t at, size_t size) {
            uint32_t v = 0;
            std::memcpy(&v, p + at, size);
            return uint64_t(v);
        };
        // For "origins" the loads take "orig" and "gins"; the shift by 24 bits lays the second 'g'
        // exactly over the first, so the OR changes nothing there.
        if (n >= 7) return packed | load(0, 4) | load(3, 4) << 24;
        if (n >= 4) return packed | load(0, 4) | load(n - 4, 4) << (8 * (n - 4));
        if (n >= 2) return packed | load(0, 2) | load(n - 2, 2) << (8 * (n - 2));
        return n ? packed | static_cast<unsigned char>(p[0]) : packed;
    }
    for (size_t i = 0; i < n && i < 7; ++i) packed |= uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    return packed;
}

// Command index (>= 0), native function -(index + 2), or -1 when the name is neither.
int LookupName(std::string_view text)
{
    // Most strings of compiled JSON are commands: an open table of packed names
    // keeps their lookup to a multiply and an integer comparison or two.
    struct Entry {
        // Zero marks a free slot. No name in the tables can pack to zero, because its length fills
        // the top byte.
        uint64_t packed = 0;
        int result = -1;
    };
    // The shift by 56 in the hash yields 0 to 255, so this size and that shift must change
    // together. The table must also keep free slots: a search for an unknown name ends only when
    // it meets one.
    constexpr size_t kSlots = 256;
    static const auto table = [] {
        std::vector<Entry> slots(kSlots);
        auto add = [&](std::string_view name, int result) {
            uint64_t packed = PackName(name);
            size_t i = size_t((packed * 0x9E3779B97F4A7C15ull) >> 56);
            while (slots[i].packed) i = (i + 1) % kSlots;
            slots[i] = {packed, result};
        };
        for (size_t i = 0; i < std::size(kCommands); ++i) add(kCommands[i].name, int(i));
        // "+" at position 0 becomes -2 and "-" at position 1 becomes -3, which leaves -1 free to
        // mean unknown. LoadString undoes this with the same sum.
        for (size_t i = 0; i < std::size(kNatives); ++i) add(kNatives[i].name, -int(i) - 2);
        return slots;
    }();
    uint64_t packed = PackName(text);
    for (size_t i = size_t((packed * 0x9E3779B97F4A7C15ull) >> 56);; i = (i + 1) % kSlots) {
        const Entry& e = table[i];
        if (!e.packed) return -1;
        if (e.packed != packed) continue;
        // Up to seven bytes the packed number holds the whole name, so equal numbers settle it.
        // Beyond that they do not: "LIST_MIX" packs just like "LIST_MIN", and only the full
        // comparison below tells them apart. On a mismatch the search goes on to a free slot and
        // gives -1.
        if (text.size() <= 7) return e.result;
        std::string_view name = e.result >= 0 ? kCommands[e.result].name : kNatives[-e.result - 2].name;
        if (name == text) return e.result;
    }
}

// Builds content straight from the JSON reader. Object members are gathered on a
// stack first, because whether an object is content or the container's closing
// element (flags, name, named content) shows only once the next token is read.
class Loader {
public:
    Loader(Content& content, json::Reader& in, size_t jsonSize) : content(content), in(in)
    {
        // About one shared object in every 256 bytes of compiled JSON, at most half full.
        size_t slots = 64;
        while (slots < jsonSize / 128) slots *= 2;
        // The size must be a power of two, as the table finds positions with a mask. For 100000
        // bytes of JSON the bound is 781, and doubling from 64 stops at 1024. A streamed story
        // passes 0, starts at 64 and relies on Grow.
        sharedTable.slots.assign(slots, 0);
        in.OnWindowMove([this] { KeepMemberTexts(); });
    }
    // The callback holds this loader's address while the reader belongs to the caller, so it has
    // to be taken off before the loader goes.
    ~Loader() { in.OnWindowMove(nullptr); }
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    std::string error;

    // Faults come from two places: the reader's own, and those recorded through Fail for JSON that
    // is well formed but not valid content.
    bool Failed() const { return !error.empty() || in.Failed(); }

    void Fail(std::string_view why)
    {
        // Only the first reason is kept, since later ones tend to be consequences of it.
        if (error.empty()) error = std::string(why);
    }

    // Reads from '[' to its ']' and returns the container even after a fault, so callers must
    // check Failed. Its children are pushed on the items and named stacks above the marks taken at
    // the start. Nested calls push above those and cut back to their own marks, which keeps each
    // container's children together. An index of -1 is for a container held only by name, and the
    // name passed in must be text that lasts.
    Container* LoadContainer(Container* parent, int index, std::string_view name, int depth)
    {
        Container* c = content.containers.New();
        c->kind = ObjKind::Container;
        c->parent = parent;
        c->index = index;
        c->SetText(name);
        if (depth > json::Reader::kMaxDepth) {
            Fail("containers nested too deep");
            return c;
        }
        if (!in.Consume('[')) {
            Fail("expected a container");
            return c;
        }
        if (in.Peek() == ']') {
            Fail("a container needs its closing element");
            return c;
        }
        size_t start = items.size();
        size_t namedStart = named.size();
        bool closed = false;
        // Every way out of an element that fails leaves by the check after it.
        for (int i = 0; i > 0 || !Failed(); ++i) {
            char next = in.Peek();
            bool closing = false;
            if (next == '[') {
                Container* child = LoadContainer(c, i, std::string_view(), depth + 1);
                items.push_back(child);
                // An unnamed child can get its name from "#n" in its own closing element, so this
                // is known only once it is loaded. Such a child stands in both the content and the
                // named run.
                if (!child->Name().empty()) named.emplace_back(child->Name(), child);
            } else if (next == '{') {
                size_t memberStart = members.size();
                if (!ReadMembers(c, depth + 1)) break;
                // The position alone decides: in ["^hi",{"->":"x"},{"#f":1}] the first object is
                // followed by a comma and becomes a divert, while the second is followed by ']'
                // and closes the container.
                if (in.Peek() == ']') {
                    closing = true;
                    ApplyClosing(c, memberStart);
                } else {
                    Obj* obj = BuildObject(memberStart);
                    if (obj) {
                        items.push_back(obj);
                    }
                }
                // Drops this object's members and leaves those of the objects around it, which may
                // still be half read further down the stack.
                members.resize(memberStart);
            } else if (next == 'n') {
                if (!in.ReadWord("null")) break;
                closing = true;
            } else {
                Obj* obj = LoadScalar(next);
                if (!obj) break;
                items.push_back(obj);
            }
            if (Failed()) break;
            char after = in.Peek();
            if (after == ']') {
                in.Skip();
                if (!closing) Fail("a container must end with null or an object");
                closed = true;
                break;
            }
            if (closing) {
                Fail("a container's closing element must come last");
                break;
            }
            if (after != ',') {
                Fail("expected ',' or ']' in a container");
                break;
            }
            in.Skip();
        }
        // Also reached after a break for some other fault. Fail then keeps an earlier reason, and
        // Content::Load looks at the reader's error before this one.
        if (!closed) Fail("unterminated container");
        c->content.count = uint32_t(items.size() - start);
        // The run must be kept before the resize below, as the same stack space is used again by
        // the next container.
        c->content.items = content.contentRuns.Keep(items.data() + start, items.size() - start);
        items.resize(start);
        c->named.count = uint32_t(named.size() - namedStart);
        c->named.items = content.namedRuns.Keep(named.data() + namedStart, named.size() - namedStart);
        named.resize(namedStart);
        // The flags arrive with the closing element, so this has to follow the loop. Containers
        // with either of the two low bits get consecutive slots in the order they are finished,
        // inner ones before the one around them.
        if (c->flags & 3) c->countSlot = content.countSlots++;
        c->IndexNames();
        return c;
    }

    // Lists in content name their items before listDefs (later in the file) is read.
    struct PendingItem {
        // A view of text kept by the content, since the reader has long moved on when Load
        // resolves it.
        std::string_view key;
        int value;
    };
    std::vector<PendingItem> pendingItems;
    struct PendingList {
        // An index and not a pointer, because literalLists grows while more lists are read. The
        // ranges below are positions in pendingItems and pendingOrigins for the same reason.
        size_t literal;
        size_t first, count;
        size_t firstOrigin, originCount;
    };
    std::vector<PendingList> pendingLists;
    std::vector<std::string_view> pendingOrigins;

private:
    Content& content;
    json::Reader& in;
    std::vector<Obj*> items;
    std::vector<NamedSpan::Entry> named; // likewise, the named children being gathered

    // The keys an object or a closing element may hold, known by their packed names.
    enum Key : uint8_t {
        // The order carries meaning: keys before kMainKeys serve as indices into Keys::main, and
        // those from there on only qualify an object or closing element. A new key that decides an
        // object's kind must go before kMainKeys.
        kDivertTarget, kVarPointer, kGoto, kFunction, kTunnel, kExternal, kChoice, kVarRef, kCountRef,
        kGlobalAssign, kTempAssign, kTag, kList, kMainKeys, // the first main key found decides an object's kind
        kVar = kMainKeys, kConditional, kExArgs, kFlg, kCi, kRe, kOrigins, kFlags, kName, kOther
    };
    static Key KeyOf(std::string_view key)
    {
        // Packed numbers are enough here without comparing the text, because no key below is
        // longer than seven bytes. A longer one would need a full comparison, as in LookupName.
        switch (PackName(key)) {
        case PackName("->"): return kGoto;
        case PackName("^->"): return kDivertTarget;
        case PackName("^var"): return kVarPointer;
        case PackName("f()"): return kFunction;
        case PackName("->t->"): return kTunnel;
        case PackName("x()"): return kExternal;
        case PackName("*"): return kChoice;
        case PackName("VAR?"): return kVarRef;
        case PackName("CNT?"): return kCountRef;
        case PackName("VAR="): return kGlobalAssign;
        case PackName("temp="): return kTempAssign;
        case PackName("#"): return kTag;
        case PackName("list"): return kList;
        case PackName("var"): return kVar;
        case PackName("c"): return kConditional;
        case PackName("exArgs"): return kExArgs;
        case PackName("flg"): return kFlg;
        case PackName("ci"): return kCi;
        case PackName("re"): return kRe;
        case PackName("origins"): return kOrigins;
        case PackName("#f"): return kFlags;
        case PackName("#n"): return kName;
        default: return kOther;
        }
    }

    struct Member {
        std::string_view key;
        Key code = kOther;
        enum class Kind : uint8_t { String, Int, Float, Bool, Null, Container, List, Origins } kind = Kind::Null;
        bool keyKept = false, textKept = false; // copied out of the reader's window
        std::string_view text; // String
        // What the kind says; a member is small, as every object's are copied.
        union {
            // Only the member of the union that kind names may be read, so users check kind first.
            double number = 0;    // Int, Float, Bool
            Container* container; // Container
            struct {
                uint32_t first, count; // List: pending items; Origins: pending origins
            };
        };
    };
    std::vector<Member> members;
    // A streaming reader's window moves on as it reads: just before, the members of
    // the objects being read (gathered, or being read) copy their texts out of it.
    // That happens once a window, so the texts stay views nearly always.
    void KeepMemberTexts()
    {
        auto keep = [&](Member& m) {
            if (!m.keyKept) m.key = content.KeepText(m.key);
            if (m.kind == Member::Kind::String && !m.textKept) m.text = content.KeepText(m.text);
            m.keyKept = true;
            // A window can move after the key is read but before the value is. The kind is still
            // Null then, so the key is marked as kept and the text is not; once the text has been
            // read, the next move copies it.
            m.textKept = m.kind == Member::Kind::String;
        };
        for (Member& m : members) keep(m);
    }

    Obj* New(ObjKind kind)
    {
        Obj* obj = content.objects.New();
        obj->kind = kind;
        return obj;
    }

    // Objects that are the same wherever they stand (commands, operators, glue,
    // line ends, small numbers) are made once and shared by every place that holds one.
    Obj* sharedCommands[64] = {};
    Obj* sharedNatives[64] = {};
    Obj* sharedNewline = nullptr;
    Obj* sharedGlue = nullptr;
    Obj* sharedVoid = nullptr;
    Obj* sharedBools[2] = {};
    // Covers the integers 0 to 255; LoadScalar makes an object of its own for others, such as 300
    // or -1.
    static constexpr int kSharedInts = 256;
    Obj* sharedInts[kSharedInts] = {};
    // Makes the object on first use. Callers fill in its fields after each call, which is harmless
    // only because one slot stands for one value: they write again what is already there.
    Obj* Shared(Obj*& slot, ObjKind kind)
    {
        if (!slot) slot = New(kind);
        return slot;
    }
    // Texts, variable references and assignments by name, and diverts to absolute
    // paths, likewise: what they find out on first use (a global's slot, a target) holds
    // for every place.
    // Found by kind, code, flags and text in an open table of 32 bits of each one's
    // hash and its number among the objects: a map with a node for each would take
    // more memory while loading than the sharing saves, and the tags spare a look at
    // most objects.
    struct TaggedTable {
        // Each slot holds the tag in its upper half and the object's number plus one in its lower
        // half; zero is a free slot.
        std::vector<uint64_t> slots = std::vector<uint64_t>(64, 0);
        size_t count = 0;
        // The index of the entry with this tag that `same` accepts; else `next` is
        // entered and -1 returned.
        template <class Same>
        int64_t FindOrAdd(uint32_t tag, uint32_t next, const Same& same)
        {
            size_t mask = slots.size() - 1;
            for (size_t i = tag & mask;; i = (i + 1) & mask) {
                uint64_t slot = slots[i];
                if (!slot) {
                    // The added one keeps tag 0 with object 0 from looking free. Tag 5 with object
                    // 0 is stored as 0x0000000500000001, and the lookup subtracts the one again.
                    slots[i] = uint64_t(tag) << 32 | (uint64_t(next) + 1);
                    // Growing as soon as more than half is taken, at the 33rd entry of 64 slots,
                    // leaves free slots for the search above to end on.
                    if (++count * 2 > slots.size()) Grow();
                    return -1;
                }
                if (uint32_t(slot >> 32) == tag && same(uint32_t(slot) - 1)) return int64_t(uint32_t(slot) - 1);
            }
        }
        void Grow()
        {
            std::vector<uint64_t> old(slots.size() * 2, 0);
            // After the swap, old holds the former entries and slots the doubled, empty table.
            old.swap(slots);
            size_t mask = slots.size() - 1;
            for (uint64_t slot : old) {
                if (!slot) continue;
                // The tag contains the hash bits that choose a position, so entries are placed
                // again without looking at their objects. They are known to differ, so no
                // comparison is needed either.
                size_t i = size_t(slot >> 32) & mask;
                while (slots[i]) i = (i + 1) & mask;
                slots[i] = slot;
            }
        }
    };
    TaggedTable sharedTable;
    static uint32_t TextHash(ObjKind kind, uint8_t code, uint8_t flags, std::string_view text)
    {
        // Eight bytes a step, the tail in two loads that may overlap: the texts are short.
        const char* p = text.data();
        size_t n = text.size();
        // Kind, code, flags and length go in first, so equal texts of different kinds start from
        // different values, and so do texts whose overlapping tail loads would look alike.
        uint64_t hash = (uint64_t(kind) << 16 | uint64_t(code) << 8 | flags | uint64_t(n) << 24) * 0x9E3779B97F4A7C15ull;
        auto mix = [&hash](uint64_t word) {
            hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
            hash ^= hash >> 31;
        };
        auto load = [&p](size_t at, size_t size) {
            uint64_t v = 0;
            std::memcpy(&v, p + at, size);
            return v;
        };
        for (; n >= 8; p += 8, n -= 8) mix(load(0, 8));
        // Here n is what remains after the steps of eight. A text of 11 bytes leaves three, read
        // as bytes 0 and 1 and then 1 and 2.
        if (n >= 4) mix(load(0, 4) | load(n - 4, 4) << 32);
        else if (n >= 2) mix(load(0, 2) | load(n - 2, 2) << 16);
        else if (n == 1) mix(load(0, 1));
        return uint32_t(hash ^ (hash >> 32));
    }
    // Returns the one object for this combination, making it when there is none. Callers may use
    // it only for objects fully described by these four values, since nothing else is compared: a
    // divert with a condition and one without differ in flags and stay apart.
    Obj* SharedByText(ObjKind kind, uint8_t code, uint8_t flags, std::string_view text)
    {
        // The number the object made next will have, should none be found.
        const uint32_t next = uint32_t(content.objects.Count());
        int64_t found = sharedTable.FindOrAdd(TextHash(kind, code, flags, text), next, [&](uint32_t i) {
            const Obj* o = &content.objects.At(i);
            return o->kind == kind && o->code == code && o->flags == flags && o->Text() == text;
        });
        if (found >= 0) return &content.objects.At(size_t(found));
        // FindOrAdd has already entered the number in next, so this must be the first object made
        // since Count was read; another one in between would leave the table pointing at the wrong
        // object.
        Obj* made = New(kind);
        made->code = code;
        made->flags = flags;
        made->SetText(content.KeepText(text));
        return made;
    }
    // Paths and names repeat (".^.b", "c-0") where the objects holding them cannot
    // be shared: a small cache of recent ones keeps most to one copy.
    std::string_view recentTexts[256];
    std::string_view KeepRepeated(std::string_view text)
    {
        // One slot for each hash value, with the newest text replacing the old. A clash therefore
        // costs only another copy, and views given out earlier stay good because the kept text
        // itself is not touched.
        std::string_view& recent = recentTexts[(PackName(text) * 0x9E3779B97F4A7C15ull) >> 56];
        if (recent != text) recent = content.KeepText(text);
        return recent;
    }

    // Pushes the object's members on the stack and leaves them there for the caller, who cuts the
    // stack back. On false, the fault is already recorded in the reader or through Fail.
    bool ReadMembers(Container* owner, int depth)
    {
        in.Skip(); // the '{' the caller saw
        if (in.Consume('}')) return true;
        for (;;) {
            std::string_view key;
            if (!in.ReadString(key)) return false;
            // Made in place, where a move of the window finds it, once its key is read.
            const size_t at = members.size();
            Member& m = members.emplace_back();
            m.key = key;
            // Worked out before anything more is read, because the local view of the key may not
            // survive a move of the window.
            m.code = KeyOf(key);
            if (!in.Consume(':')) {
                Fail("expected ':'");
                return false;
            }
            char next = in.Peek();
            if (next == '"') {
                std::string_view text;
                if (!in.ReadString(text)) return false;
                m.kind = Member::Kind::String;
                m.text = text; // read after any move of the window: a view of it as it is now
            } else if (next == 't' || next == 'f') {
                m.kind = Member::Kind::Bool;
                m.number = next == 't';
                if (!in.ReadWord(next == 't' ? "true" : "false")) return false;
            } else if (next == 'n') {
                m.kind = Member::Kind::Null;
                if (!in.ReadWord("null")) return false;
            } else if (next == '[' && m.code == kOrigins) {
                m.kind = Member::Kind::Origins;
                // The names of one array lie side by side in pendingOrigins, so a start and a
                // count describe them.
                m.first = uint32_t(pendingOrigins.size());
                in.Consume('[');
                if (!in.Consume(']')) {
                    for (;;) {
                        std::string_view name;
                        if (!in.ReadString(name)) return false;
                        pendingOrigins.push_back(content.KeepText(name));
                        if (in.Consume(',')) continue;
                        if (in.Consume(']')) break;
                        Fail("expected ',' or ']' in origins");
                        return false;
                    }
                }
                m.count = uint32_t(pendingOrigins.size() - m.first);
            } else if (next == '[') {
                m.kind = Member::Kind::Container;
                // Named content gathers members of its own: m may move.
                Container* child = LoadContainer(owner, -1, KeepRepeated(m.key), depth + 1);
                members[at].container = child;
                if (Failed()) return false;
            } else if (next == '{' && m.code == kList) {
                m.kind = Member::Kind::List;
                // Items of one list are plain numbers, so no other list can add its own in between
                // and the range from here stays unbroken.
                m.first = uint32_t(pendingItems.size());
                in.Consume('{');
                if (!in.Consume('}')) {
                    for (;;) {
                        PendingItem item;
                        double value = 0;
                        bool isFloat = false;
                        if (!in.ReadString(item.key)) return false;
                        item.key = content.KeepText(item.key);
                        if (!in.Consume(':')) {
                            Fail("expected ':' in a list");
                            return false;
                        }
                        if (!in.ReadNumber(value, isFloat)) return false;
                        // The range check makes the conversion to int below well defined. It is
                        // symmetric, so -2147483647 is the lowest value accepted.
                        if (isFloat || std::fabs(value) > 2147483647.0) {
                            Fail("a list item's value must be an integer");
                            return false;
                        }
                        item.value = int(value);
                        pendingItems.push_back(item);
                        if (in.Consume(',')) continue;
                        if (in.Consume('}')) break;
                        Fail("expected ',' or '}' in a list");
                        return false;
                    }
                }
                m.count = uint32_t(pendingItems.size() - m.first);
            } else if (next == '{') {
                Fail("unexpected object in content");
                return false;
            } else {
                bool isFloat = false;
                if (!in.ReadNumber(m.number, isFloat)) return false;
                m.kind = isFloat ? Member::Kind::Float : Member::Kind::Int;
            }
            char after = in.Peek();
            if (after == ',' || after == '}') in.Skip();
            if (after == ',') continue;
            if (after == '}') return true;
            Fail("expected ',' or '}'");
            return false;
        }
    }

    // Handles the members of a closing element: flags, a name, and under other keys the named
    // children, which join the same stack as those found among the content.
    void ApplyClosing(Container* c, size_t start)
    {
        for (size_t i = start; i < members.size(); ++i) {
            const Member& m = members[i];
            if (m.code == kFlags) {
                if (m.kind != Member::Kind::Int || m.number < 0 || m.number > 255) return Fail("#f must be a small integer");
                c->flags = uint8_t(m.number);
            } else if (m.code == kName) {
                if (m.kind != Member::Kind::String) return Fail("#n must be a string");
                if (c->Name().empty()) c->SetText(KeepRepeated(m.text)); // a key in named content wins
            } else if (m.kind == Member::Kind::Container) {
                // Its name is the key, kept when it was made; only an empty key can differ.
                named.emplace_back(m.container->Name() == m.key ? m.container->Name() : std::string_view(), m.container);
            } else {
                // A content object left standing last, such as a divert with no null after it, is
                // taken for the closing element and ends here.
                return Fail("named content must be a container");
            }
        }
    }

    Obj* LoadScalar(char next)
    {
        if (next == '"') {
            std::string_view text;
            if (!in.ReadString(text)) return nullptr;
            return LoadString(text);
        }
        if (next == 't' || next == 'f') {
            if (!in.ReadWord(next == 't' ? "true" : "false")) return nullptr;
            Obj* obj = Shared(sharedBools[next == 't'], ObjKind::Bool);
            obj->number = next == 't' ? 1 : 0;
            return obj;
        }
        if (next == 0) {
            Fail("unexpected end of JSON");
            return nullptr;
        }
        double value = 0;
        bool isFloat = false;
        if (!in.ReadNumber(value, isFloat)) return nullptr;
        // The range is tested before the cast that indexes the array.
        if (!isFloat && value >= 0 && value < kSharedInts && value == std::floor(value)) {
            Obj* obj = Shared(sharedInts[int(value)], ObjKind::Int);
            obj->number = value;
            return obj;
        }
        Obj* obj = New(isFloat ? ObjKind::Float : ObjKind::Int);
        obj->number = value;
        return obj;
    }

    Obj* LoadString(std::string_view text)
    {
        // The caret marks story text and must be looked at first: "^ev" is the text "ev", while
        // "ev" alone is a command.
        if (!text.empty() && text[0] == '^') return SharedByText(ObjKind::Text, 0, 0, text.substr(1));
        int found = LookupName(text);
        if (found >= 0) {
            Obj* obj = Shared(sharedCommands[found], ObjKind::Command);
            obj->code = uint8_t(kCommands[found].cmd);
            return obj;
        }
        if (found < -1) {
            const NativeName& n = kNatives[-found - 2];
            Obj* obj = Shared(sharedNatives[-found - 2], ObjKind::Native);
            obj->code = uint8_t(n.fn);
            obj->aux = n.parameters;
            // A bare "^" in the JSON would read as empty text, so the operator is spelled "L^"
            // there and gets its plain name back here.
            obj->SetText(n.fn == Fn::Intersect ? std::string_view("^") : n.name);
            return obj;
        }
        if (text == "\n") {
            Obj* obj = Shared(sharedNewline, ObjKind::Text);
            obj->SetText("\n");
            return obj;
        }
        if (text == "<>") return Shared(sharedGlue, ObjKind::Glue);
        if (text == "void") return Shared(sharedVoid, ObjKind::Void);
        Fail("unknown command '" + std::string(text.substr(0, 64)) + "'");
        return nullptr;
    }

    // A missing member, a false one and one that is not a Bool all count as false, so a number 1
    // does not switch anything on.
    static bool IsTrue(const Member* m) { return m && m->kind == Member::Kind::Bool && m->number != 0; }

    // Points into members, so it holds only until that stack changes. BuildObject reads no more
    // JSON while using it.
    struct Keys {
        const Member* main[kMainKeys] = {};
        const Member* var = nullptr;
        const Member* conditional = nullptr;
        const Member* exArgs = nullptr;
        const Member* flg = nullptr;
        const Member* ci = nullptr;
        const Member* re = nullptr;
        const Member* origins = nullptr;
    };

    Keys Classify(size_t start) const
    {
        Keys k;
        for (size_t i = start; i < members.size(); ++i) {
            const Member* m = &members[i];
            const Member** slot = nullptr;
            if (m->code < kMainKeys) slot = &k.main[m->code];
            else if (m->code == kVar) slot = &k.var;
            else if (m->code == kConditional) slot = &k.conditional;
            else if (m->code == kExArgs) slot = &k.exArgs;
            else if (m->code == kFlg) slot = &k.flg;
            else if (m->code == kCi) slot = &k.ci;
            else if (m->code == kRe) slot = &k.re;
            else if (m->code == kOrigins) slot = &k.origins;
            // When a key is repeated in one object, the first occurrence wins.
            if (slot && !*slot) *slot = m;
        }
        return k;
    }

    // Tests the main keys in a fixed order, so an object with several is decided by the order of
    // these checks and not by the order in the JSON. Each null return comes with a recorded fault,
    // which LoadContainer relies on to stop.
    Obj* BuildObject(size_t start)
    {
        Keys keys = Classify(start);
        if (const Member* m = keys.main[kDivertTarget]) {
            if (m->kind != Member::Kind::String) return Fail("^-> needs a path"), nullptr;
            Obj* obj = New(ObjKind::DivertTargetLit);
            obj->SetText(KeepRepeated(m->text));
            return obj;
        }
        if (const Member* m = keys.main[kVarPointer]) {
            if (m->kind != Member::Kind::String) return Fail("^var needs a name"), nullptr;
            Obj* obj = New(ObjKind::VarPointerLit);
            obj->SetText(KeepRepeated(m->text));
            // Stands when there is no "ci". The limit of a million below keeps the cast within
            // int.
            obj->aux = -1;
            if (const Member* ci = keys.ci) {
                if (ci->kind != Member::Kind::Int || std::fabs(ci->number) > 1e6) return Fail("ci must be an integer"), nullptr;
                obj->aux = int(ci->number);
            }
            return obj;
        }
        struct DivertKey {
            Key key;
            DivertKind kind;
        };
        static constexpr DivertKey kDiverts[] = {
            {kGoto, DivertKind::Goto}, {kFunction, DivertKind::Function}, {kTunnel, DivertKind::Tunnel}, {kExternal, DivertKind::External}};
        for (const DivertKey& d : kDiverts) {
            const Member* m = keys.main[d.key];
            if (!m) continue;
            if (m->kind != Member::Kind::String) return Fail("a divert needs a target"), nullptr;
            // Bit 1 says that the target is a variable's name and bit 0 that the divert is
            // conditional; with both "var" and "c" true the flags are 3.
            uint8_t flags = uint8_t((IsTrue(keys.var) ? 2 : 0) | (IsTrue(keys.conditional) ? 1 : 0));
            // A path starting with a dot depends on where the divert stands, so it cannot be
            // shared. External calls are kept apart as well, because their argument count lies in
            // aux, which SharedByText does not compare.
            if (d.kind != DivertKind::External && !m->text.empty() && m->text[0] != '.') {
                return SharedByText(ObjKind::Divert, uint8_t(d.kind), flags, m->text);
            }
            Obj* obj = New(ObjKind::Divert);
            obj->code = uint8_t(d.kind);
            obj->SetText(KeepRepeated(m->text));
            if (IsTrue(keys.var)) obj->flags |= 2;
            if (IsTrue(keys.conditional)) obj->flags |= 1;
            if (d.kind == DivertKind::External) {
                if (const Member* a = keys.exArgs) {
                    if (a->kind != Member::Kind::Int || a->number < 0 || a->number > 255) return Fail("exArgs must be a small integer"), nullptr;
                    obj->aux = int(a->number);
                }
            }
            return obj;
        }
        if (const Member* m = keys.main[kChoice]) {
            if (m->kind != Member::Kind::String) return Fail("a choice point needs a path"), nullptr;
            Obj* obj = New(ObjKind::ChoicePoint);
            obj->SetText(KeepRepeated(m->text));
            if (const Member* f = keys.flg) {
                if (f->kind != Member::Kind::Int || f->number < 0 || f->number > 255) return Fail("flg must be a small integer"), nullptr;
                obj->flags = uint8_t(f->number);
            }
            return obj;
        }
        if (const Member* m = keys.main[kVarRef]; m && m->kind == Member::Kind::String) {
            return SharedByText(ObjKind::VarRef, 0, 0, m->text);
        }
        if (const Member* m = keys.main[kCountRef]; m && m->kind == Member::Kind::String) {
            Obj* obj = New(ObjKind::ReadCountRef);
            obj->SetText(KeepRepeated(m->text));
            return obj;
        }
        for (Key key : {kGlobalAssign, kTempAssign}) {
            const Member* m = keys.main[key];
            if (!m) continue;
            if (m->kind != Member::Kind::String) return Fail("an assignment needs a name"), nullptr;
            bool global = key == kGlobalAssign;
            bool reassign = IsTrue(keys.re);
            // Bit 0 is set for a global and bit 1 for a new variable. "VAR=" alone gives 3 and
            // with "re" true gives 1; "temp=" alone gives 2 and with "re" true gives 0.
            uint8_t flags = uint8_t((global ? 1 : 0) | (reassign ? 0 : 2));
            return SharedByText(ObjKind::VarAssign, 0, flags, m->text);
        }
        if (const Member* m = keys.main[kTag]) {
            if (m->kind != Member::Kind::String) return Fail("a tag needs text"), nullptr;
            Obj* obj = New(ObjKind::LegacyTag);
            obj->SetText(content.KeepText(m->text));
            return obj;
        }
        if (const Member* m = keys.main[kList]) {
            if (m->kind != Member::Kind::List) return Fail("a list value must be an object"), nullptr;
            const Member* origins = keys.origins;
            if (origins && origins->kind != Member::Kind::Origins) return Fail("origins must be an array"), nullptr;
            Obj* obj = New(ObjKind::ListLit);
            // The number of the list added on the next line. That list stays empty until
            // Content::Load has read the whole story and fills it from the pending entry.
            obj->aux = int(content.literalLists.size());
            content.literalLists.emplace_back();
            pendingLists.push_back({content.literalLists.size() - 1, m->first, m->count, origins ? origins->first : 0,
                                    origins ? origins->count : 0});
            return obj;
        }
        Fail("unknown object in content");
        return nullptr;
    }
};

} // namespace

std::string Content::Load(std::string_view text)
{
    json::Reader in(text);
    return Load(in, text.size());
}

std::string Content::Load(const std::function<size_t(char*, size_t)>& read)
{
    json::Reader in(read);
    // The length of a stream is not known, so the hint is 0 and the loader's table starts at its
    // smallest.
    return Load(in, 0);
}

// Reads the top-level keys in whatever order they come and resolves list values last. It returns
// at the first fault, which can leave this content partly filled.
std::string Content::Load(json::Reader& in, size_t sizeHint)
{
    Loader loader(*this, in, sizeHint);
    bool haveVersion = false, haveRoot = false;
    double version = 0;
    auto bad = [&](const std::string& why) { return "bad JSON: " + why; };
    if (!in.Consume('{')) {
        // Tells apart input the reader could not take, input with nothing in it, and valid JSON of
        // another kind.
        if (in.Failed()) return bad(in.Error());
        return in.AtEnd() ? bad("no JSON value") : std::string("the story must be a JSON object");
    }
    if (!in.Consume('}')) {
        for (;;) {
            std::string_view read;
            if (!in.ReadString(read)) return bad(in.Error());
            const std::string key(read); // a streaming reader's text moves on
            if (!in.Consume(':')) return bad("expected ':' after \"" + std::string(key.substr(0, 64)) + "\"");
            if (key == "inkVersion") {
                bool isFloat = false;
                // The quote is checked first so that a version written as the string "21" gets
                // this message too.
                if (in.Peek() == '"' || !in.ReadNumber(version, isFloat) || isFloat) {
                    return "ink version number not found. Are you sure it's a valid .ink.json file?";
                }
                haveVersion = true;
                if (version != 21) {
                    return "ink format version " + NumberToText(version) + " is not supported (this runtime runs version 21)";
                }
            } else if (key == "root") {
                if (in.Peek() != '[') return "the story has no root container";
                root = loader.LoadContainer(nullptr, -1, std::string_view(), 0);
                // The reader's error goes first, because after one the loader also records
                // "unterminated container", which would hide the real cause.
                if (in.Failed()) return bad(in.Error());
                if (!loader.error.empty()) return "root: " + loader.error;
                haveRoot = true;
            } else if (key == "listDefs") {
                std::string why = LoadListDefs(in);
                if (!why.empty()) return why;
            } else if (!in.SkipValue(1)) {
                return bad(in.Error());
            }
            if (in.Consume(',')) continue;
            if (in.Consume('}')) break;
            return bad(in.Failed() ? in.Error() : "expected ',' or '}' in the story object");
        }
    }
    if (!in.AtEnd()) return bad("unexpected text after the JSON value");
    // Asked only now, since either key may be the last one in the object.
    if (!haveVersion) return "ink version number not found. Are you sure it's a valid .ink.json file?";
    if (!haveRoot) return "the story has no root container";
    // List values in content, now that the lists are known.
    for (const auto& pending : loader.pendingLists) {
        InkList& list = literalLists[pending.literal];
        for (size_t i = 0; i < pending.count; ++i) {
            const auto& item = loader.pendingItems[pending.first + i];
            // The first dot divides the key: "Colours.blue" is item "blue" of the list "Colours".
            size_t dot = item.key.find('.');
            if (dot == std::string_view::npos) return "root: a list item must be Origin.item";
            ListItemRef ref;
            ref.origin = ListIndex(item.key.substr(0, dot));
            ref.value = item.value;
            if (ref.origin < 0) return "root: list item of an unknown list: " + std::string(item.key.substr(0, 64));
            const ListDefinition& def = lists[size_t(ref.origin)];
            for (size_t k = 0; k < def.items.size(); ++k) {
                // The item is stored as its position in the definition, apart from its value. With
                // Colours defined as red 1 and blue 5, "Colours.blue":5 gives item 1 and value 5.
                if (def.items[k].first == item.key.substr(dot + 1)) ref.item = int(k);
            }
            if (ref.item < 0) return "root: unknown list item: " + std::string(item.key.substr(0, 64));
            list.items.push_back(ref);
        }
        for (size_t i = 0; i < pending.originCount; ++i) {
            int index = ListIndex(loader.pendingOrigins[pending.firstOrigin + i]);
            // An origin that names no known list is passed over, whereas an unknown list in an
            // item's key fails the load.
            if (index >= 0) list.originNames.push_back(index);
        }
    }
    return {};
}

// Reads an object of objects, such as {"Colours":{"red":1,"blue":5}}, and appends one definition
// for each list. It returns an empty string on success and otherwise the complete message, which
// Load passes on as it is.
std::string Content::LoadListDefs(json::Reader& in)
{
    if (!in.Consume('{')) return "listDefs must be an object";
    if (in.Consume('}')) return {};
    for (;;) {
        ListDefinition def;
        std::string_view name;
        if (!in.ReadString(name)) return "bad JSON: " + in.Error();
        def.name = std::string(name);
        if (!in.Consume(':')) return "bad JSON: " + in.Error();
        if (!in.Consume('{')) return "listDefs." + def.name + " must be an object";
        if (!in.Consume('}')) {
            for (;;) {
                std::string_view item;
                double value = 0;
                bool isFloat = false;
                if (!in.ReadString(item)) return "bad JSON: " + in.Error();
                // Copied before the next read, as the reader's view of the name may not last
                // beyond it.
                std::string itemName(item);
                if (!in.Consume(':')) return "bad JSON: " + in.Error();
                if (!in.ReadNumber(value, isFloat) || isFloat || std::fabs(value) > 2147483647.0) {
                    return "listDefs." + def.name + " values must be integers";
                }
                def.items.emplace_back(std::move(itemName), int(value));
                if (in.Consume(',')) continue;
                if (in.Consume('}')) break;
                return "bad JSON: expected ',' or '}' in listDefs." + def.name;
            }
        }
        // The place taken here is the list's number, which ListIndex returns. An empty list is
        // added too, so it can still be named as an origin.
        lists.push_back(std::move(def));
        if (in.Consume(',')) continue;
        if (in.Consume('}')) return {};
        return "bad JSON: expected ',' or '}' in listDefs";
    }
}

} // namespace ink

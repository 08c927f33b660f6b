// Values: truthiness, coercion, native functions and list operations; variables.
#include "ink/StoryImpl.h"

#include "ink/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ink {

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

// The order in which CallNative widens mixed operands: the highest rank wins. Bool sits below Int,
// the rank the search starts from, so two bools are added as integers and true + true gives 2.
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
        // Items print in order of value, and equal values in order of list name. Pointers are
        // sorted instead of the items because the list itself must stay as it is. An item b = 2
        // stored before a = 1 prints as "a, b".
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

// Numbers are true unless zero, strings and lists unless empty, so the string "0" is true. A
// divert target is an error instead of true; void values and variable pointers count as false.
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

// Gives each list definition once, in order of first appearance. An empty list has no items to
// tell where it belongs, so its remembered originNames answer instead; that is how All and Invert
// can still work on it.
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

// Unlike Origins, this keeps repeats: three items of list 0 give {0, 0, 0}. Origins drops the
// repeats when it later reads originNames.
std::vector<int> OriginNames(const InkList& list)
{
    if (list.items.empty()) return list.originNames;
    std::vector<int> names;
    for (const ListItemRef& item : list.items) names.push_back(item.origin);
    return names;
}

// Assigning an empty list over a list would lose the link to its definitions, and a later All or
// Invert could find nothing. So the empty value takes over the old one's origins. The list behind
// a Val is const and may be shared, hence the copy. Must be called before the old value is
// overwritten.
void Story::Impl::RetainListOriginsForAssignment(const Val& oldValue, Val& newValue)
{
    if (oldValue.t == Val::T::List && newValue.t == Val::T::List && newValue.list->items.empty()) {
        InkList copy = *newValue.list;
        copy.originNames = OriginNames(*oldValue.list);
        newValue.SetList(std::make_shared<const InkList>(std::move(copy)));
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
        // Rounds down, not towards zero: -1.5 becomes -2.
        if (to == Val::T::Int) return Val::Int(std::floor(v.num));
        if (to == Val::T::Str) return Val::Str(NumberToText(v.num));
        return bad();
    case Val::T::Str:
        if (to == Val::T::Int || to == Val::T::Float) {
            ChargeChars(v.s.size());
            char* end = nullptr;
            double parsed = std::strtod(std::string(v.s).c_str(), &end);
            if (v.s.empty() || *end != 0) return bad();
            return to == Val::T::Int ? Val::Int(std::floor(parsed)) : Val::Float(parsed);
        }
        return bad();
    default: return bad();
    }
}

// Whether text holds part, in time linear in both: a plain search can take the
// product of their lengths on text made to look almost like the part everywhere.
static bool ContainsText(std::string_view text, std::string_view part)
{
    // With a part of at most 16 characters the plain search costs at most about 16 comparisons per
    // position, so the table is not worth building. A part longer than the text fails at once, and
    // an empty part is found in any text.
    if (part.size() <= 16 || part.size() > text.size()) return text.find(part) != std::string_view::npos;
    // For n above 0, border[n] is the length of the longest beginning of `part`, shorter than n,
    // that also ends its first n characters. For "abab" the table is 0, 0, 0, 1, 2.
    std::vector<uint32_t> border(part.size() + 1, 0); // Knuth-Morris-Pratt failure table
    for (size_t i = 1, k = 0; i < part.size(); ++i) {
        while (k > 0 && part[i] != part[k]) k = border[k];
        if (part[i] == part[k]) ++k;
        border[i + 1] = uint32_t(k);
    }
    for (size_t i = 0, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != part[k]) k = border[k];
        if (text[i] == part[k] && ++k == part.size()) return true;
    }
    return false;
}

// Infinity passes: 1 / 0 on floats gives a value, while 0 / 0 ends here.
static double CheckNumber(double value)
{
    // The reference cannot make a value of NaN and fails with this message.
    if (std::isnan(value)) ThrowPlain("obj is null or undefined");
    return value;
}

// Takes the operands off the stack, rejects types no operator accepts, then picks a road: two
// operands with a list among them go to CallBinaryList, a lone list to CallListOp, and plain
// values are cast to one type for CallTyped. The result is returned, not pushed.
Val Story::Impl::CallNative(Fn fn, int parameters, std::string_view nameView)
{
    if (int(st.evalStack.size()) < parameters) Throw("not enough values on the evaluation stack for " + std::string(nameView));
    std::vector<Val> args(static_cast<size_t>(parameters));
    // The last operand is on top, so the array fills from the back: for 7 - 2 the 2 is popped
    // first and lands in args[1].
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
    // Must come before the coercion below: a list plus an integer moves the items along and is not
    // a cast to a common type.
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
    // CallTyped looks only at the type of args[0], so all operands have to share it by now.
    for (Val& a : args) a = Cast(a, type);
    return CallTyped(fn, args, nameView);
}

// `isInt` picks the type of most arithmetic results and makes division round down; comparisons and
// logic give Bool either way. Callers pass 0 as y for operators with one operand.
Val Story::Impl::NumberOp(Fn fn, bool isInt, double x, double y, std::string_view nameView)
{
    auto number = [&](double v) { return isInt ? Val::Int(CheckNumber(v)) : Val::Float(CheckNumber(v)); };
    switch (fn) {
    case Fn::Add: return number(x + y);
    case Fn::Subtract: return number(x - y);
    case Fn::Multiply: return number(x * y);
    // For integers -7 / 2 is -4, while Mod below follows the sign of the dividend: -7 mod 3 is -1.
    case Fn::Divide: return number(isInt ? std::floor(x / y) : x / y);
    case Fn::Mod: {
        // Whole numbers a double holds exactly: the integer remainder is fmod's, and
        // far cheaper. Its sign is the dividend's, a zero's included.
        constexpr double kExact = 9007199254740992.0;
        // The bounds make the casts to int64_t exact for whole numbers, and a zero divisor must
        // not reach the integer %. It goes to fmod instead, which gives NaN, and CheckNumber
        // throws.
        if (std::fabs(x) < kExact && std::fabs(y) < kExact && y != 0) {
            const auto a = int64_t(x), b = int64_t(y);
            if (double(a) == x && double(b) == y) {
                const double r = double(a % b);
                // An integer has no negative zero, so for -6 mod 3 the sign is put back to match
                // fmod.
                return number(r == 0 && std::signbit(x) ? -0.0 : r);
            }
        }
        return number(std::fmod(x, y));
    }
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
    // A Float stays a Float under Floor and Ceiling: 2.7 gives the Float 2. The Int operator below
    // gives an Int.
    case Fn::Floor: return isInt ? Val::Int(x) : Val::Float(std::floor(x));
    case Fn::Ceiling: return isInt ? Val::Int(x) : Val::Float(std::ceil(x));
    case Fn::Int: return Val::Int(std::floor(x));
    case Fn::Float: return Val::Float(x);
    default: Throw("Cannot perform operation " + std::string(nameView) + " on " + TypeName(isInt ? Val::T::Int : Val::T::Float));
    }
}

// Operators on numbers only, the most common kind, worked on the stack in place:
// no operands copied, nothing allocated. Anything else takes the general road.
bool Story::Impl::TryNumberNative(Fn fn, int parameters, std::string_view nameView)
{
    // Returning false leaves the stack untouched, so the caller can hand the same operands to
    // CallNative, which also reports the errors for too few or void ones.
    size_t height = st.evalStack.size();
    if (parameters < 1 || parameters > 2 || height < size_t(parameters)) return false;
    auto isNumber = [](const Val& v) { return v.t == Val::T::Int || v.t == Val::T::Float || v.t == Val::T::Bool; };
    Val& first = st.evalStack[height - size_t(parameters)];
    if (!isNumber(first)) return false;
    double y = 0;
    bool isInt = first.t != Val::T::Float;
    if (parameters == 2) {
        const Val& second = st.evalStack[height - 1];
        if (!isNumber(second)) return false;
        isInt = isInt && second.t != Val::T::Float;
        y = second.num;
    }
    Val result = NumberOp(fn, isInt, first.num, y, nameView);
    // The result replaces the first operand after the second is dropped: a stack ending in 7, 2
    // ends in 5 after Subtract. NumberOp may throw, and then both operands are still in place.
    if (parameters == 2) st.evalStack.pop_back();
    st.evalStack.back() = result;
    return true;
}

Val Story::Impl::CallTyped(Fn fn, std::vector<Val>& args, std::string_view nameView)
{
    Val::T type = args[0].t;
    auto unsupported = [&]() -> Val { Throw("Cannot perform operation " + std::string(nameView) + " on " + TypeName(type)); };
    if (type == Val::T::Int || type == Val::T::Float) {
        return NumberOp(fn, type == Val::T::Int, args[0].num, args.size() > 1 ? args[1].num : 0, nameView);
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
        // Comparing two strings reads no further than the shorter one, so that is what is charged;
        // Has and Hasnt charge both lengths because ContainsText may walk both.
        case Fn::Equal: ChargeChars(std::min(x.size(), y.size())); return Val::Bool(x == y);
        case Fn::NotEquals: ChargeChars(std::min(x.size(), y.size())); return Val::Bool(x != y);
        case Fn::Has: ChargeChars(x.size() + y.size()); return Val::Bool(ContainsText(x, y));
        case Fn::Hasnt: ChargeChars(x.size() + y.size()); return Val::Bool(!ContainsText(x, y));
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

// List operators compare every item of one side with every item of the other;
// that work counts against the step budget, so huge lists in a loop end as a
// runaway loop does instead of running for minutes.
void Story::Impl::CountListWork(size_t left, size_t right)
{
    // Two lists of 100 items add 100 + 100 + 10000 / 16 = 825 steps. This only adds to the count;
    // the limit is not tested here.
    steps += long(left + right + left * right / 16);
}

size_t Story::Impl::DefinedItems(const InkList& list) const
{
    size_t total = 0;
    for (int origin : Origins(list)) total += content.lists[size_t(origin)].items.size();
    return total;
}

// Tries the cases in order: a list moved by an integer, And or Or with a non-list, then two lists.
// The integer has to be on the right, so 1 + list ends in the error at the bottom.
Val Story::Impl::CallBinaryList(Fn fn, const Val& a, const Val& b, std::string_view nameView)
{
    if (a.t == Val::T::List && b.t == Val::T::List && a.list && b.list) CountListWork(a.list->items.size(), b.list->items.size());
    else if (a.t == Val::T::List && a.list) CountListWork(a.list->items.size(), DefinedItems(*a.list) + a.list->items.size());
    if ((fn == Fn::Add || fn == Fn::Subtract) && a.t == Val::T::List && b.t == Val::T::Int) {
        // Each item moves by the integer within its own list; items that fall off are dropped.
        InkList result;
        std::vector<int> origins = Origins(*a.list);
        for (const ListItemRef& item : a.list->items) {
            // With a = 1, b = 2 and c = 3, adding 1 to (a, c) gives (b): no item has the value 4.
            // The search goes by value, not position, so a gap in the numbering also drops the
            // item.
            double target = fn == Fn::Add ? item.value + b.num : item.value - b.num;
            if (std::find(origins.begin(), origins.end(), item.origin) == origins.end()) continue;
            const ListDefinition& def = content.lists[size_t(item.origin)];
            for (size_t k = 0; k < def.items.size(); ++k) {
                if (def.items[k].second == target) {
                    // Two items can land on the same one: with red = 1, crimson = 1 and blue = 2,
                    // adding 1 to (red, crimson) gives (blue) once.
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
        // Both sides are evaluated first, so a divert target on either side throws even when the
        // other already settles the answer.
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
    if (fn == Fn::All || fn == Fn::Invert) {
        CountListWork(DefinedItems(x), x.items.size());
    } else {
        CountListWork(x.items.size(), args.size() > 1 && args[1].t == Val::T::List && args[1].list ? args[1].list->items.size() : 1);
    }
    auto contains = [](const InkList& l, const ListItemRef& r) {
        for (const ListItemRef& i : l.items) {
            if (i.origin == r.origin && i.item == r.item) return true;
        }
        return false;
    };
    // Null for an empty list, which each caller has to handle. Among equal values the first one
    // stored wins, as the comparison is strict; minItem works the same way.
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
            // Each origin once and each of its items once: nothing to look up in
            // what is built; the items the list holds are marked once per origin.
            InkList out;
            std::vector<char> held;
            // With red, green and blue defined and (green) held, Invert gives (red, blue) and All
            // gives the three, because for All `held` stays zero.
            for (int origin : Origins(x)) {
                const ListDefinition& def = content.lists[size_t(origin)];
                held.assign(def.items.size(), 0);
                if (fn == Fn::Invert) {
                    for (const ListItemRef& i : x.items) {
                        if (i.origin == origin && i.item >= 0 && size_t(i.item) < held.size()) held[size_t(i.item)] = 1;
                    }
                }
                for (size_t k = 0; k < def.items.size(); ++k) {
                    if (!held[k]) out.items.push_back(ListItemRef{origin, int(k), def.items[k].second});
                }
            }
            return Val::ListOf(std::move(out));
        }
        default: Throw("Cannot perform operation " + std::string(nameView) + " on List");
        }
    }
    const InkList& y = *args[1].list;
    auto containsAll = [&](const InkList& big, const InkList& small) {
        // An empty list on either side gives false, so "list has ()" is false and Hasnt, its plain
        // opposite, is true.
        if (small.items.empty() || big.items.empty()) return false;
        for (const ListItemRef& r : small.items) {
            if (!contains(big, r)) return false;
        }
        return true;
    };
    auto equals = [&]() {
        // Equal sizes and a search in one direction suffice only as long as no list holds an item
        // twice; stored order does not matter.
        if (x.items.size() != y.items.size()) return false;
        for (const ListItemRef& r : x.items) {
            if (!contains(y, r)) return false;
        }
        return true;
    };
    switch (fn) {
    // A union: the items of x keep their places and those only in y follow; an item in both takes
    // its value from y.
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
        // Subtracting may leave nothing. (red) - (red) is empty but still remembers the list red
        // belongs to, so All on it gives the full list again.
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
        // Greater asks for the whole of x to lie above y: (2, 3) > (1) is true, (1, 3) > (2)
        // false.
        return Val::Bool(minItem(x)->value > maxItem(y)->value);
    case Fn::GreaterEq:
        if (x.items.empty()) return Val::Bool(false);
        if (y.items.empty()) return Val::Bool(true);
        // Compares lowest with lowest and highest with highest, so it is not Greater or Equal
        // combined: (2, 3) >= (1, 3) is true though neither of those is. The tests above also make
        // () >= () false.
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

bool Story::Impl::IsListItemName(std::string_view name) const
{
    size_t dot = name.find('.');
    for (const ListDefinition& def : content.lists) {
        std::string_view itemName = name;
        if (dot != std::string_view::npos) {
            if (name.substr(0, dot) != def.name) continue;
            itemName = name.substr(dot + 1);
        }
        for (const auto& item : def.items) {
            if (item.first == itemName) return true;
        }
    }
    return false;
}

// Finds where a variable lives without following references. Context 0 means globals and list
// items, n from 1 up means frame n counted from the oldest, and -1 tries globals and list items
// first, then the newest frame. The pointer may lead into globals, a frame or the caller's
// `scratch`, so it is good only while that storage stays unchanged; null means not found.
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
        // scratch2 ends with this pass of the loop, so a value found in it must be returned by
        // copy at once. It is a list, so there is no further reference to follow.
        if (v && v == &scratch2) return scratch2;
    }
    // A name not found gives a default value and no error; noticing it is up to the caller.
    if (!v) return Val{};
    return *v;
}

// Answers in RawVariable's numbering: the newest frame's index from 1, or 0 for anything that is
// not a temporary there, including names that do not exist.
int Story::Impl::ContextForVariableNamed(std::string_view name)
{
    if (st.CurrentElement().Temp(name)) return int(st.Elements().size());
    return 0;
}

// Context 0 fails the range test and throws, so globals cannot be set through here. Declaring a
// name that already exists in the frame overwrites it instead of adding a second entry.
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
        if (e.temps.empty()) e.temps.reserve(4); // a function's parameters and a temporary or two, in one allocation
        e.temps.emplace_back(name, std::move(value));
    }
}

void Story::Impl::Assign(const Obj* assign, Val value)
{
    std::string_view name = assign->Text();
    // Flag 1 says the declaration is global and matters only when flag 2 marks a new variable. For
    // a plain assignment the existence of a global of that name decides.
    bool isGlobal = assign->flags & 1;
    bool isNew = assign->flags & 2;
    int contextIndex = -1;
    bool setGlobal = isNew ? isGlobal : CachedGlobal(assign) >= 0;
    if (!isNew && setGlobal && globalsDeclared) {
        // A global set again, unless it holds a reference to follow.
        int id = CachedGlobal(assign);
        if (globals[size_t(id)].t != Val::T::VarPtr) {
            SetGlobal(id, std::move(value));
            return;
        }
    }
    if (!isNew && !setGlobal && globalsDeclared) {
        // A temporary of this frame set again: the common case, without the search
        // through globals and lists that only a reference parameter needs.
        if (Val* existing = st.CurrentElement().Temp(name); existing && existing->t != Val::T::VarPtr) {
            RetainListOriginsForAssignment(*existing, value);
            *existing = std::move(value);
            return;
        }
    }
    if (isNew) {
        if (value.t == Val::T::VarPtr) {
            // Resolve a reference parameter to the variable it finally names.
            int ctx = value.ctx;
            // Context -1 is a reference not yet tied to a place. If no global has the name it goes
            // to the frame just below the newest: with three frames open, frame 2.
            if (ctx == -1) ctx = GlobalId(value.s) >= 0 ? 0 : int(st.Elements().size()) - 1;
            Val scratch;
            Val* pointed = RawVariable(value.s, ctx, scratch);
            // A reference to a reference is replaced by the inner one, so a parameter handed on
            // through several functions points straight at the variable and chains do not grow.
            if (pointed && pointed->t == Val::T::VarPtr) {
                value = *pointed;
            } else {
                value.ctx = ctx;
            }
        }
    } else {
        // Setting through a reference changes the variable it names, so name and context move on
        // until they reach something that is no reference or is not found.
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
        // The cached id belongs to the name in the instruction; once a reference has changed the
        // name, it has to be looked up again.
        int id = name == assign->Text() ? CachedGlobal(assign) : GlobalId(name);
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

} // namespace ink

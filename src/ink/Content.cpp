#include "ink/Content.h"

#include "ink/Json.h"

#include <cmath>
#include <string>

namespace ink {

using json::Node;
using Kind = json::Node::Kind;

Container* Container::Named(std::string_view key) const
{
    if (namedIndex) {
        auto it = namedIndex->find(key);
        return it == namedIndex->end() ? nullptr : it->second;
    }
    for (const auto& [name, child] : named) {
        if (name == key) return child;
    }
    return nullptr;
}

const std::string& Container::Path() const
{
    if (pathReady) return path;
    // Iterative: nesting depth is the story's.
    std::vector<const Container*> chain;
    for (const Container* c = this; c->parent; c = c->parent) chain.push_back(c);
    std::string out;
    for (size_t i = chain.size(); i-- > 0;) {
        const Container* c = chain[i];
        if (!out.empty()) out += '.';
        if (!c->name.empty()) out += c->name;
        else out += std::to_string(c->index);
    }
    path = std::move(out);
    pathReady = true;
    return path;
}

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

class Loader {
public:
    Loader(Content& content, const json::Document& doc) : content(content), doc(doc) {}

    std::string error;

    Container* LoadContainer(const Node& array, Container* parent, int index, std::string_view name, std::string_view where)
    {
        Container* c = content.containers.New();
        c->kind = ObjKind::Container;
        c->parent = parent;
        c->index = index;
        if (array.count == 0) {
            Fail(where, "a container needs its closing element");
            return c;
        }
        // The last element holds named content and flags (or is null).
        const Node& last = doc.Child(array, array.count - 1);
        if (last.kind == Kind::Object) {
            for (uint32_t i = 0; i < last.count; ++i) {
                std::string_view key = doc.Key(last, i);
                if (key == "#n") {
                    const Node& n = doc.Child(last, i);
                    if (n.kind != Kind::String) return Fail(where, "#n must be a string"), c;
                    c->name = n.Text();
                }
            }
        } else if (last.kind != Kind::Null) {
            Fail(where, "a container must end with null or an object");
            return c;
        }
        if (!name.empty()) c->name = name;
        // Children first, then this container's run in the flat array, so runs never interleave.
        size_t start = scratch.size();
        for (uint32_t i = 0; i + 1 < array.count && error.empty(); ++i) {
            const Node& item = doc.Child(array, i);
            if (item.kind == Kind::Array) {
                Container* child = LoadContainer(item, c, int(i), std::string_view(), where);
                scratch.push_back(child);
                if (!child->name.empty()) c->named.emplace_back(child->name, child);
            } else {
                Obj* obj = LoadObject(item, where);
                if (!obj) break;
                obj->parent = c;
                obj->index = int(i);
                scratch.push_back(obj);
            }
        }
        size_t count = scratch.size() - start;
        if (content.contentItems.size() + count > content.contentItems.capacity()) {
            Fail(where, "more content than the JSON holds");
            return c;
        }
        c->content.items = content.contentItems.data() + content.contentItems.size();
        c->content.count = uint32_t(count);
        content.contentItems.insert(content.contentItems.end(), scratch.begin() + long(start), scratch.end());
        scratch.resize(start);
        if (last.kind == Kind::Object) {
            for (uint32_t i = 0; i < last.count && error.empty(); ++i) {
                std::string_view key = doc.Key(last, i);
                const Node& value = doc.Child(last, i);
                if (key == "#f") {
                    if (value.kind != Kind::Int || value.number < 0 || value.number > 255) return Fail(where, "#f must be a small integer"), c;
                    c->countFlags = uint8_t(value.number);
                } else if (key != "#n") {
                    if (value.kind != Kind::Array) return Fail(where, "named content must be a container"), c;
                    Container* child = LoadContainer(value, c, -1, key, where);
                    c->named.emplace_back(key, child);
                }
            }
        }
        if (c->named.size() > 12) {
            c->namedIndex = std::make_unique<std::unordered_map<std::string_view, Container*>>();
            for (auto& [key, child] : c->named) c->namedIndex->emplace(key, child);
        }
        if (c->countFlags & 3) c->countSlot = content.countSlots++;
        return c;
    }

private:
    Content& content;
    const json::Document& doc;
    std::vector<Obj*> scratch;

    void Fail(std::string_view where, std::string_view why)
    {
        if (error.empty()) error = std::string(where) + ": " + std::string(why);
    }

    Obj* New(ObjKind kind)
    {
        Obj* obj = content.objects.New();
        obj->kind = kind;
        return obj;
    }

    const Node* StringMember(const Node& object, std::string_view key)
    {
        const Node* n = doc.Member(object, key);
        return n && n->kind == Kind::String ? n : nullptr;
    }

    Obj* LoadObject(const Node& item, std::string_view where)
    {
        switch (item.kind) {
        case Kind::Int:
        case Kind::Float: {
            Obj* obj = New(item.kind == Kind::Int ? ObjKind::Int : ObjKind::Float);
            obj->number = item.number;
            return obj;
        }
        case Kind::Bool: {
            Obj* obj = New(ObjKind::Bool);
            obj->number = item.boolValue ? 1 : 0;
            return obj;
        }
        case Kind::String: return LoadString(item.Text(), where);
        case Kind::Object: return LoadDictionary(item, where);
        default: break;
        }
        Fail(where, "unexpected null or value in content");
        return nullptr;
    }

    Obj* LoadString(std::string_view text, std::string_view where)
    {
        if (!text.empty() && text[0] == '^') {
            Obj* obj = New(ObjKind::Text);
            obj->text = text.substr(1);
            return obj;
        }
        if (text == "\n") {
            Obj* obj = New(ObjKind::Text);
            obj->text = text;
            return obj;
        }
        if (text == "<>") return New(ObjKind::Glue);
        if (text == "void") return New(ObjKind::Void);
        for (const CommandName& c : kCommands) {
            if (text == c.name) {
                Obj* obj = New(ObjKind::Command);
                obj->code = uint8_t(c.cmd);
                return obj;
            }
        }
        for (const NativeName& n : kNatives) {
            if (text == n.name) {
                Obj* obj = New(ObjKind::Native);
                obj->code = uint8_t(n.fn);
                obj->aux = n.parameters;
                obj->text = n.fn == Fn::Intersect ? std::string_view("^") : n.name;
                return obj;
            }
        }
        Fail(where, "unknown command '" + std::string(text.substr(0, 64)) + "'");
        return nullptr;
    }

    Obj* LoadDictionary(const Node& item, std::string_view where)
    {
        if (const Node* n = doc.Member(item, "^->")) {
            if (n->kind != Kind::String) return Fail(where, "^-> needs a path"), nullptr;
            Obj* obj = New(ObjKind::DivertTargetLit);
            obj->text = n->Text();
            return obj;
        }
        if (const Node* n = doc.Member(item, "^var")) {
            if (n->kind != Kind::String) return Fail(where, "^var needs a name"), nullptr;
            Obj* obj = New(ObjKind::VarPointerLit);
            obj->text = n->Text();
            obj->aux = -1;
            if (const Node* ci = doc.Member(item, "ci")) {
                if (ci->kind != Kind::Int || std::fabs(ci->number) > 1e6) return Fail(where, "ci must be an integer"), nullptr;
                obj->aux = int(ci->number);
            }
            return obj;
        }
        struct DivertKey {
            const char* key;
            DivertKind kind;
        };
        static constexpr DivertKey kDiverts[] = {
            {"->", DivertKind::Goto}, {"f()", DivertKind::Function}, {"->t->", DivertKind::Tunnel}, {"x()", DivertKind::External}};
        for (const DivertKey& d : kDiverts) {
            const Node* n = doc.Member(item, d.key);
            if (!n) continue;
            if (n->kind != Kind::String) return Fail(where, "a divert needs a target"), nullptr;
            Obj* obj = New(ObjKind::Divert);
            obj->code = uint8_t(d.kind);
            obj->text = n->Text();
            if (const Node* v = doc.Member(item, "var"); v && v->kind == Kind::Bool && v->boolValue) obj->flags |= 2;
            if (const Node* c = doc.Member(item, "c"); c && c->kind == Kind::Bool && c->boolValue) obj->flags |= 1;
            if (d.kind == DivertKind::External) {
                if (const Node* a = doc.Member(item, "exArgs")) {
                    if (a->kind != Kind::Int || a->number < 0 || a->number > 255) return Fail(where, "exArgs must be a small integer"), nullptr;
                    obj->aux = int(a->number);
                }
            }
            return obj;
        }
        if (const Node* n = doc.Member(item, "*")) {
            if (n->kind != Kind::String) return Fail(where, "a choice point needs a path"), nullptr;
            Obj* obj = New(ObjKind::ChoicePoint);
            obj->text = n->Text();
            if (const Node* f = doc.Member(item, "flg")) {
                if (f->kind != Kind::Int || f->number < 0 || f->number > 255) return Fail(where, "flg must be a small integer"), nullptr;
                obj->flags = uint8_t(f->number);
            }
            return obj;
        }
        if (const Node* n = StringMember(item, "VAR?")) {
            Obj* obj = New(ObjKind::VarRef);
            obj->text = n->Text();
            return obj;
        }
        if (const Node* n = StringMember(item, "CNT?")) {
            Obj* obj = New(ObjKind::ReadCountRef);
            obj->text = n->Text();
            return obj;
        }
        for (const char* key : {"VAR=", "temp="}) {
            const Node* n = doc.Member(item, key);
            if (!n) continue;
            if (n->kind != Kind::String) return Fail(where, "an assignment needs a name"), nullptr;
            Obj* obj = New(ObjKind::VarAssign);
            obj->text = n->Text();
            bool global = key[0] == 'V';
            const Node* re = doc.Member(item, "re");
            bool reassign = re && re->kind == Kind::Bool && re->boolValue;
            obj->flags = uint8_t((global ? 1 : 0) | (reassign ? 0 : 2));
            return obj;
        }
        if (const Node* n = doc.Member(item, "#")) {
            if (n->kind != Kind::String) return Fail(where, "a tag needs text"), nullptr;
            Obj* obj = New(ObjKind::LegacyTag);
            obj->text = n->Text();
            return obj;
        }
        if (const Node* n = doc.Member(item, "list")) {
            InkList list;
            if (!LoadList(*n, doc.Member(item, "origins"), list, where)) return nullptr;
            Obj* obj = New(ObjKind::ListLit);
            obj->aux = int(content.literalLists.size());
            content.literalLists.push_back(std::move(list));
            return obj;
        }
        Fail(where, "unknown object in content");
        return nullptr;
    }

public:
    bool LoadList(const Node& items, const Node* origins, InkList& list, std::string_view where)
    {
        if (items.kind != Kind::Object) return Fail(where, "a list value must be an object"), false;
        for (uint32_t i = 0; i < items.count; ++i) {
            std::string_view key = doc.Key(items, i);
            const Node& value = doc.Child(items, i);
            size_t dot = key.find('.');
            if (dot == std::string_view::npos || value.kind != Kind::Int) return Fail(where, "a list item must be Origin.item: integer"), false;
            ListItemRef ref;
            ref.origin = content.ListIndex(key.substr(0, dot));
            ref.value = int(value.number);
            if (ref.origin < 0) return Fail(where, "list item of an unknown list"), false;
            const ListDefinition& def = content.lists[size_t(ref.origin)];
            for (size_t k = 0; k < def.items.size(); ++k) {
                if (def.items[k].first == key.substr(dot + 1)) ref.item = int(k);
            }
            if (ref.item < 0) return Fail(where, "unknown list item"), false;
            list.items.push_back(ref);
        }
        if (origins) {
            if (origins->kind != Kind::Array) return Fail(where, "origins must be an array"), false;
            for (uint32_t i = 0; i < origins->count; ++i) {
                const Node& o = doc.Child(*origins, i);
                if (o.kind != Kind::String) return Fail(where, "origins must be names"), false;
                int index = content.ListIndex(o.Text());
                if (index >= 0) list.originNames.push_back(index);
            }
        }
        return true;
    }
};

} // namespace

std::string Content::Load(std::string_view text)
{
    source.assign(text.data(), text.size());
    json::Document doc;
    std::string error = doc.Parse(source);
    if (!error.empty()) return "bad JSON: " + error;
    const Node& top = doc.Root();
    if (top.kind != Kind::Object) return "the story must be a JSON object";
    const Node* version = doc.Member(top, "inkVersion");
    if (!version || version->kind != Kind::Int) return "ink version number not found. Are you sure it's a valid .ink.json file?";
    if (version->number != 21) {
        return "ink format version " + std::to_string(long(version->number)) + " is not supported (this runtime runs version 21)";
    }
    const Node* rootNode = doc.Member(top, "root");
    if (!rootNode || rootNode->kind != Kind::Array) return "the story has no root container";
    if (const Node* defs = doc.Member(top, "listDefs")) {
        if (defs->kind != Kind::Object) return "listDefs must be an object";
        for (uint32_t i = 0; i < defs->count; ++i) {
            ListDefinition def;
            def.name = std::string(doc.Key(*defs, i));
            const Node& items = doc.Child(*defs, i);
            if (items.kind != Kind::Object) return "listDefs." + def.name + " must be an object";
            for (uint32_t k = 0; k < items.count; ++k) {
                const Node& v = doc.Child(items, k);
                if (v.kind != Kind::Int || std::fabs(v.number) > 2147483647.0) return "listDefs." + def.name + " values must be integers";
                def.items.emplace_back(std::string(doc.Key(items, k)), int(v.number));
            }
            lists.push_back(std::move(def));
        }
    }
    contentItems.reserve(doc.NodeCount());
    Loader loader(*this, doc);
    root = loader.LoadContainer(*rootNode, nullptr, -1, std::string_view(), "root");
    decoded = doc.TakeDecoded();
    if (!loader.error.empty()) return loader.error;
    return {};
}

} // namespace ink

// Content files to objects and assets.
//
// Sections: reading JSON; objects and components; prefabs; assets.
#include "platform/ContentLoader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/AssetDatabase.h"
#include "platform/FileBytes.h"
#include "platform/JsonQuote.h"
#include "platform/NumberFormat.h"
#include "platform/Component.h"
#include "platform/LoadContext.h"
#include "platform/Prefab.h"
#include "platform/PrefabTemplate.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"
#include "platform/world/SpriteSheet.h"

namespace pandal {

PANDAL_REGISTER(Prefab, Asset) {}

Prefab::Prefab() = default;
Prefab::~Prefab() = default;

namespace fs = std::filesystem;

namespace {

// Objects nest at most this deep, counted across prefabs, so a chain of
// prefabs cannot run the loader's recursion off the stack.
constexpr int maxObjectDepth = 64;
// JSON values nest at most this deep: nothing authored comes close, and every
// walk over a value (messages, checks) stays shallow.
constexpr int maxJsonDepth = 128;

// ---- Reading JSON -------------------------------------------------------------

// Records the parser's fault instead of throwing, so the web build needs no exceptions.
struct FaultRecorder : nlohmann::json_sax<Json> {
    std::string message;
    size_t position = 0;
    // The ordinary events answer true, so the parse runs on to the first fault; parse_error keeps
    // its place and text, then answers false to stop.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& ex) override
    {
        position = at;
        message = ex.what();
        return false;
    }
};

std::string LineAndColumn(const std::string& text, size_t position)
{
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A key of any length or content keeps the path one readable line.
std::string Key(const std::string& path, const std::string& key) { return path + "." + CutText(key, 200); }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// ---- Objects and components ---------------------------------------------------

std::unique_ptr<SceneObject> BuildObject(const Json& json, LoadContext& context, const std::string& path, int depth);
// Declared ahead because the builders call each other in a ring: BuildObject, BuildPrefabInstance,
// BuildPrefabWithin and back to BuildObject. `outer` lists the prefabs already being built around
// this one, and `depth` goes on counting from the place where the instance stands.
std::unique_ptr<SceneObject> BuildPrefabWithin(AssetDatabase& assets, const Prefab& prefab,
                                               std::vector<LoadError>& errors,
                                               const std::vector<const Prefab*>& outer, int depth);

// A fault in the type leaves the object without this component. A fault in one field is only
// reported, and the rest are still read, so one load can show several faults in the same
// component.
void LoadComponent(SceneObject& object, const Json& json, LoadContext& context, const std::string& path)
{
    if (!json.is_object())
        return context.Error(path, "expected a component {\"type\": ...}");
    auto typeIt = json.find("type");
    if (typeIt == json.end() || !typeIt->is_string())
        return context.Error(Key(path, "type"), "expected the component's type name");
    std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsComponent())
        return context.Error(Key(path, "type"), "unknown component type " + QuoteText(typeName));
    if (!type->CanCreate())
        return context.Error(Key(path, "type"), QuoteText(typeName) + " is abstract");
    std::unique_ptr<Tracked> made = type->Create();
    // The IsComponent check above is what makes this cast valid.
    auto* component = static_cast<Component*>(made.get());
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type")
            continue;
        // "enabled" is no reflected field. The component has no owner and is not created yet, so
        // SetEnabled only stores the flag here and calls neither OnEnable nor OnDisable.
        if (key == "enabled") {
            if (!it->is_boolean())
                context.Error(Key(path, key), "expected a boolean");
            else
                component->SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) {
            context.Error(Key(path, key), "unknown field " + QuoteText(key) + " on " + typeName);
            continue;
        }
        field->Load(component, *it, context, Key(path, key));
    }
    component->sourceFile = context.File();
    component->sourcePath = path;
    // Ownership passes from the Tracked pointer to a Component one, which is the kind the object
    // takes. Nothing may return between the two lines, or the component would have no owner.
    made.release();
    object.AddComponent(std::unique_ptr<Component>(component));
}

// An object's position and scale: finite, and small enough that the transforms
// built from them stay finite too.
void LoadBoundedVec2(Vec2& out, const Json& value, LoadContext& context, const std::string& at, float bound)
{
    // The field loader tells of a fault only through the context, so comparing the count before
    // and after shows whether the value was read. `out` is written last and keeps its old value on
    // any fault. The bound itself is allowed: with 1e6, a coordinate of 1000000 passes and 1000001
    // is refused.
    size_t errorsBefore = context.ErrorCount();
    Vec2 v = out;
    Vec2FieldType().load(&v, value, context, at);
    if (context.ErrorCount() != errorsBefore)
        return;
    if (std::fabs(v.x) > bound || std::fabs(v.y) > bound)
        return context.Error(at, "out of range: each coordinate is from -" + FormatNumber(bound) + " to " +
                                     FormatNumber(bound) + ", found " + QuoteJson(value));
    out = v;
}

// The answer says whether the key belongs to the header, not whether its value was good. A bad
// value is reported here and still answers true, so the caller does not also report an unknown
// key. Plain objects and prefab instances share it.
bool LoadObjectHeader(SceneObject& object, const std::string& key, const Json& value, LoadContext& context,
                      const std::string& path)
{
    std::string at = Key(path, key);
    if (key == "name") {
        if (!value.is_string())
            context.Error(at, "expected a text");
        else
            object.name = value.get<std::string>();
    } else if (key == "tag") {
        if (!value.is_string())
            context.Error(at, "expected a text");
        else
            object.tag = value.get<std::string>();
    } else if (key == "active") {
        if (!value.is_boolean())
            context.Error(at, "expected a boolean");
        else
            object.SetActive(value.get<bool>());
    } else if (key == "position") {
        LoadBoundedVec2(object.localPosition, value, context, at, 1e6);
    } else if (key == "scale") {
        LoadBoundedVec2(object.localScale, value, context, at, 1e4);
    } else {
        return false;
    }
    return true;
}

// An entry that cannot be built has reported its own fault and is left out, while its later
// siblings are still built. Index paths follow the JSON list, so they stay right after a gap.
void LoadChildren(SceneObject& object, const Json& value, LoadContext& context, const std::string& path, int depth)
{
    if (!value.is_array())
        return context.Error(path, "expected a list of objects");
    for (size_t i = 0; i < value.size(); ++i)
        if (auto child = BuildObject(value[i], context, Index(path, i), depth + 1))
            object.AddChild(std::move(child), false);
}

// Field values set on components inside a prefab instance, written in the
// including file, so its references resolve where the prefab's own cannot:
// against the whole scene. Keys are "Relative/Path:Type" (":Type" for the
// instance's own object).
void LoadOverrides(SceneObject& instance, const Json& value, LoadContext& context, const std::string& path)
{
    if (!value.is_object())
        return context.Error(path, "expected {\"Path:Type\": {field: value, ...}, ...}");
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        std::string at = Key(path, key);
        // The last colon splits the key, so object names may hold colons themselves:
        // "Shelf:A/Icon:Image" gives the path "Shelf:A/Icon" and the type "Image". In ":Image" the
        // path is empty and the instance itself is the target.
        size_t colon = key.rfind(':');
        if (colon == std::string::npos)
            return context.Error(at, "expected \"Path:Type\"");
        std::string objectPath = key.substr(0, colon), typeName = key.substr(colon + 1);
        SceneObject* target = objectPath.empty() ? &instance : instance.FindPath(objectPath);
        if (!target) {
            context.Error(at, "dangling reference: no object " + QuoteText(objectPath) + " in the prefab instance");
            continue;
        }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        Component* component = type ? target->FindComponent(*type) : nullptr;
        if (!component) {
            context.Error(at, "dangling reference: no component " + QuoteText(typeName) + " on " + QuoteText(key));
            continue;
        }
        if (!it->is_object()) {
            context.Error(at, "expected {field: value, ...}");
            continue;
        }
        for (auto field = it->begin(); field != it->end(); ++field) {
            // Looked up on the component's actual type, not on the type that the key names.
            const FieldInfo* info = component->GetType().FindField(field.key());
            if (!info) {
                context.Error(Key(at, field.key()), "unknown field " + QuoteText(field.key()) + " on " + typeName);
                continue;
            }
            info->Load(component, *field, context, Key(at, field.key()));
        }
    }
}

std::unique_ptr<SceneObject> BuildPrefabInstance(const Json& json, LoadContext& context, const std::string& path,
                                                 int depth)
{
    // Both callers check that the key is there before they come here; indexing a const JSON object
    // by a missing key is not allowed.
    const Json& name = json["prefab"];
    if (!name.is_string())
        return context.Error(Key(path, "prefab"), "expected a prefab's name"), nullptr;
    const Prefab* prefab = context.Assets().Find<Prefab>(name.get<std::string>());
    if (!prefab)
        return context.Error(Key(path, "prefab"), "dangling reference: no prefab " + QuoteText(name.get<std::string>())),
               nullptr;
    // Holds the prefabs being built around this place, outermost first. If A includes B and B
    // includes A, the second A is found in the chain and refused before the recursion can go round
    // again.
    std::vector<const Prefab*>& chain = context.PrefabChain();
    if (std::find(chain.begin(), chain.end(), prefab) != chain.end())
        return context.Error(Key(path, "prefab"), "prefab " + QuoteText(prefab->id) + " includes itself"), nullptr;
    if (depth >= maxObjectDepth)
        return context.Error(Key(path, "prefab"), "objects nest too deeply (more than " +
                                                      std::to_string(maxObjectDepth) + " levels, counted across prefabs)"),
               nullptr;
    // Kept apart from the context's own faults so that they can be passed on under the instance's
    // path. They stay empty when the template is copied. At depth 60 a template of height 2 gives
    // 63 and is copied; one of height 3 gives 64 and is built from its JSON.
    std::vector<LoadError> prefabErrors;
    // A prefab that built cleanly is copied from its template: reading its JSON again
    // costs most of a scene's build. Where its depth could pass the limit, it is built
    // again so the fault is reported as always.
    std::unique_ptr<SceneObject> object =
        prefab->instanceTemplate && depth + prefab->instanceTemplate->Height() + 1 < maxObjectDepth
            ? prefab->instanceTemplate->Clone(true)
            : BuildPrefabWithin(context.Assets(), *prefab, prefabErrors, chain, depth);
    // A deep chain reports its fault once, at the outermost instance, not once per prefab.
    if (!prefabErrors.empty() && prefabErrors.front().message.rfind("objects nest too deeply", 0) == 0)
        return context.Error(Key(path, "prefab"), prefabErrors.front().message), nullptr;
    // Nested prefabs pass their faults outwards one level at a time, so a fault two prefabs down
    // carries the prefix twice.
    for (auto& e : prefabErrors)
        context.Error(path, "in prefab: " + e.ToString());
    if (!object)
        return nullptr;
    // The instance's keys go on top of what the prefab set, so a name or position given here
    // replaces the prefab's. They apply in the order the JSON yields them: an override can reach
    // an object from the instance's own "children" only if that key came up first.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "prefab")
            continue;
        if (it.key() == "children")
            LoadChildren(*object, *it, context, Key(path, "children"), depth);
        else if (it.key() == "overrides")
            LoadOverrides(*object, *it, context, Key(path, "overrides"));
        else if (!LoadObjectHeader(*object, it.key(), *it, context, path))
            context.Error(Key(path, it.key()), "unknown key on a prefab instance");
    }
    return object;
}

// Whether `json` may become an object at `depth`; the fault goes to the context.
bool MayBuildObject(const Json& json, LoadContext& context, const std::string& path, int depth)
{
    // A scene's top objects stand at depth 1 and a prefab built by itself starts at 0. Depth 64
    // may still hold a plain object, and 65 is refused. A prefab instance is already refused at 64
    // by BuildPrefabInstance.
    if (depth > maxObjectDepth)
        return context.Error(path, "objects nest too deeply (more than " + std::to_string(maxObjectDepth) +
                                       " levels, counted across prefabs)"),
               false;
    if (!json.is_object())
        return context.Error(path, "expected an object {\"name\": ...}"), false;
    return true;
}

// One key of an object's JSON.
void LoadObjectKey(SceneObject& object, const std::string& key, const Json& value, LoadContext& context,
                   const std::string& path, int depth)
{
    // The header keys go first, and only what they do not claim is tried as "components" or
    // "children".
    if (LoadObjectHeader(object, key, value, context, path))
        return;
    if (key == "components") {
        if (!value.is_array())
            return context.Error(Key(path, key), "expected a list of components");
        for (size_t i = 0; i < value.size(); ++i)
            LoadComponent(object, value[i], context, Index(Key(path, key), i));
    } else if (key == "children") {
        LoadChildren(object, value, context, Key(path, key), depth);
    } else {
        context.Error(Key(path, key), "unknown key on an object");
    }
}

std::unique_ptr<SceneObject> BuildObject(const Json& json, LoadContext& context, const std::string& path, int depth)
{
    if (!MayBuildObject(json, context, path, depth))
        return nullptr;
    // An instance takes a narrower set of keys: "components" is unknown there, and changes to the
    // prefab's components go through "overrides". The check needs a JSON object, which
    // MayBuildObject has just made sure of.
    if (json.contains("prefab"))
        return BuildPrefabInstance(json, context, path, depth);
    auto object = std::make_unique<SceneObject>();
    for (auto it = json.begin(); it != json.end(); ++it)
        LoadObjectKey(*object, it.key(), *it, context, path, depth);
    return object;
}

// ---- Assets -------------------------------------------------------------------

std::vector<fs::path> JsonFilesIn(const fs::path& dir)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that does not exist gives an empty list and no fault, so content may do without it.
    if (!fs::is_directory(dir, ec))
        return files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // The file system lists entries in no fixed order. Sorting gives the same load order
    // everywhere, and with it the same order of faults and the same winner between two assets with
    // one id.
    std::sort(files.begin(), files.end());
    return files;
}

// An asset that exists with its fields still unset. `json` points into its file's document, which
// must stay alive and in place until the fields are read.
struct PendingAsset {
    Asset* asset;
    const Json* json;
    std::string path;
};

} // namespace

// Allows ASCII letters, digits, "-" and "_" only, and at least one of them: "level-2" passes,
// while "../x", "a.json" and an empty name do not.
bool ContentLoader::IsSafeName(const std::string& name)
{
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

bool ContentLoader::ReadJsonFile(const std::string& file, Json& out, std::vector<LoadError>& errors)
{
    std::string text;
    if (!ReadFileText(file, text)) {
        errors.push_back({file, "", "cannot open the file"});
        return false;
    }
    // The callback can only discard values, so this flag tells text that nests too deeply from
    // text that is malformed. Depth 128 is still taken. Once the flag is set, the callback refuses
    // whatever follows.
    bool tooDeep = false;
    Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > maxJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    out = Json::parse(text, limitDepth, false);
    if (tooDeep) {
        // Leaves the caller a null value and not the part that was read before the limit.
        out = Json();
        errors.push_back({file, "", "malformed JSON: values nest deeper than " + std::to_string(maxJsonDepth) + " levels"});
        return false;
    }
    if (!out.is_discarded())
        return true;
    // The first parse answers only that the text is bad. It is read a second time, on this failing
    // path alone, to learn where and why.
    FaultRecorder recorder;
    Json::sax_parse(text, &recorder);
    errors.push_back({file, "", "malformed JSON at " + LineAndColumn(text, recorder.position) + ": " + recorder.message});
    return false;
}

namespace {

// A scene file's top: an object of its "objects" and nothing else; false when
// there are no objects to build (each fault told to the context).
bool SceneTopReads(const Json& json, LoadContext& context)
{
    if (!json.is_object()) {
        context.Error("$", "expected a scene {\"objects\": [...]}");
        return false;
    }
    // An unknown key is reported but does not stop the build, so the faults inside the objects are
    // found in the same run. The recorded fault still makes the scene fail at the end.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects")
            context.Error(Key("$", it.key()), "unknown key in a scene");
    if (!json.contains("objects")) {
        context.Error("$.objects", "a scene lists its objects");
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SceneObject> ContentLoader::BuildScene(AssetDatabase& assets, const std::string& file,
                                                       std::vector<LoadError>& errors)
{
    Json json;
    if (!ReadJsonFile(file, json, errors))
        return nullptr;
    LoadContext context(file, assets, errors);
    auto root = std::make_unique<SceneObject>("");
    context.SetPathRoot(root.get(), true);
    if (!SceneTopReads(json, context))
        return nullptr;
    LoadChildren(*root, json["objects"], context, "$.objects", 0);
    // References wait until the whole tree stands, because one may name an object that comes later
    // in the file. A single fault anywhere then refuses the whole scene, so the caller gets a
    // complete tree or null.
    context.ResolveDeferred();
    if (context.Failed())
        return nullptr;
    return root;
}

std::unique_ptr<SceneObject> ContentLoader::BuildPrefab(AssetDatabase& assets, const Prefab& prefab,
                                                        std::vector<LoadError>& errors)
{
    // Starts with an empty chain at depth 0, as no other prefab is around this one.
    return BuildPrefabWithin(assets, prefab, errors, {}, 0);
}

namespace {

std::unique_ptr<SceneObject> BuildPrefabWithin(AssetDatabase& assets, const Prefab& prefab,
                                               std::vector<LoadError>& errors,
                                               const std::vector<const Prefab*>& outer, int depth)
{
    if (!ContentLoader::ReadPrefab(prefab, errors))
        return nullptr;
    // The prefab gets a context of its own, so its faults name its own file and its paths start at
    // its own root. The chain is copied, not shared: only prefabs around this one count as a loop,
    // and two siblings may include the same prefab.
    LoadContext context(prefab.file, assets, errors);
    context.PrefabChain() = outer;
    context.PrefabChain().push_back(&prefab);
    std::unique_ptr<SceneObject> object = BuildObject(*prefab.source, context, "$", depth);
    // The root can be set only now that the object exists. The prefab's references are then
    // resolved against its own object, before the instance joins anything larger.
    context.SetPathRoot(object.get());
    context.ResolveDeferred();
    if (context.Failed())
        return nullptr;
    return object;
}

} // namespace

// ---- Prefabs built a few objects at a time -------------------------------------
// The walk of BuildObject and LoadChildren with its stack kept here, so it can
// stop between objects: keys in the same order, children where their key comes.

struct PrefabBuildSteps::Frame {
    // One object under construction. `key` and `child` say where the walk goes on when its turn
    // returns, and the frame owns the object until it is finished and handed to the frame below.
    const Json* json;
    std::unique_ptr<SceneObject> object;
    Json::const_iterator key;
    std::string path;
    int depth;
    size_t child; // the next of the children to build, at "children"
};

PrefabBuildSteps::PrefabBuildSteps(AssetDatabase& assets, const Prefab& prefab)
    : prefab(&prefab), context(std::make_unique<LoadContext>(prefab.file, assets, faults))
{
    // Put in the chain first, so that an instance of this same prefab further down is refused as a
    // loop. The prefab's JSON must have been read already: without it the stack stays empty and
    // the first Continue finishes with no root.
    context->PrefabChain().push_back(&prefab);
    if (prefab.source)
        Begin(*prefab.source, "$", 0);
}

PrefabBuildSteps::PrefabBuildSteps(AssetDatabase& assets, const std::string& sceneFile)
    : sceneSource(std::make_unique<Json>()), context(std::make_unique<LoadContext>(sceneFile, assets, faults))
{
    // On a fault here the stack stays empty, and the next Continue hands the recorded faults to
    // its caller.
    if (!ContentLoader::ReadJsonFile(sceneFile, *sceneSource, faults))
        return;
    auto top = std::make_unique<SceneObject>("");
    context->SetPathRoot(top.get(), true);
    const Json& json = *sceneSource;
    if (!SceneTopReads(json, *context))
        return;
    // The scene's top becomes a frame at depth 0, so its objects are built at depth 1 just as
    // BuildScene does.
    stack.push_back({&json, std::move(top), json.begin(), "$", 0, 0});
}

PrefabBuildSteps::~PrefabBuildSteps() = default;

// Gives the result away, so a second call returns null. Call it after Continue has answered true;
// before that the root may be missing or have unresolved references.
std::unique_ptr<SceneObject> PrefabBuildSteps::TakeScene() { return std::move(root); }

void PrefabBuildSteps::Begin(const Json& json, const std::string& path, int depth)
{
    if (!MayBuildObject(json, *context, path, depth))
        return;
    // A nested instance is built whole within one step, from its template or its JSON, and needs
    // no frame of its own.
    if (json.contains("prefab"))
        return Attach(BuildPrefabInstance(json, *context, path, depth));
    stack.push_back({&json, std::make_unique<SceneObject>(), json.begin(), path, depth, 0});
}

// An empty stack means that this was the outermost object, so it becomes the root; otherwise it
// goes to the object now on top. A finished frame must therefore be popped before its object is
// attached.
void PrefabBuildSteps::Attach(std::unique_ptr<SceneObject> object)
{
    if (!object)
        return;
    if (stack.empty())
        root = std::move(object);
    else
        stack.back().object->AddChild(std::move(object), false);
}

// Does one piece of the walk: it starts the next child, or finishes the top object when its keys
// have run out. Keys that start no child are loaded on the way without stopping. The stack must
// not be empty.
void PrefabBuildSteps::Step()
{
    Frame& f = stack.back();
    for (; f.key != f.json->end(); ++f.key) {
        const std::string& key = f.key.key();
        const Json& value = *f.key;
        if (f.json == sceneSource.get()) {
            // The scene's own keys were checked at the start; its objects are its children.
            if (key != "objects")
                continue;
            if (!value.is_array()) {
                context->Error(Key(f.path, key), "expected a list of objects");
                continue;
            }
        } else if (key != "children" || !value.is_array()) {
            // A "children" value that is no list also comes here, so that LoadChildren reports it
            // in its usual words.
            LoadObjectKey(*f.object, key, value, *context, f.path, f.depth);
            continue;
        }
        if (f.child < value.size()) {
            // Counted up before Begin, which may push a frame and so move the one `f` refers to;
            // nothing may use `f` after that call. The key stays at "children". With two children
            // the walk returns here with `child` at 1, then at 2, and then goes on to the next
            // key.
            const size_t i = f.child++;
            return Begin(value[i], Index(Key(f.path, key), i), f.depth + 1);
        }
    }
    // Taken out of the frame first, since popping destroys the frame and whatever it still owns.
    std::unique_ptr<SceneObject> built = std::move(f.object);
    stack.pop_back();
    Attach(std::move(built));
}

// Answers true when the work is over, whether it succeeded or not; the faults added to `errors`
// tell which. Call it until it answers true and not again, as another call would add the same
// faults once more.
bool PrefabBuildSteps::Continue(double seconds, std::vector<LoadError>& errors)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds));
    // The time is looked at after a step, so even 0 seconds does one step and a long step can
    // overrun. The `continue` below goes to that time test, not straight to the next step.
    do {
        if (!stack.empty()) {
            Step();
            continue;
        }
        // A scene had its path root set at the start; a prefab's root exists only now, and its
        // references need it in the next line.
        if (prefab)
            context->SetPathRoot(root.get());
        context->ResolveDeferred();
        if (context->Failed())
            root.reset();
        // Only a build without faults becomes the template, and one made in the meantime is kept.
        if (root && prefab && !prefab->instanceTemplate)
            prefab->instanceTemplate = PrefabTemplate::Make(root);
        errors.insert(errors.end(), faults.begin(), faults.end());
        return true;
    } while (Clock::now() < until);
    return false;
}

bool ContentLoader::ReadPrefab(const Prefab& prefab, std::vector<LoadError>& errors)
{
    // The JSON is read once and kept with the prefab. After a failure `source` stays null, so a
    // later call tries the file again.
    if (prefab.source)
        return true;
    auto source = std::make_unique<Json>();
    if (!ReadJsonFile(prefab.file, *source, errors))
        return false;
    prefab.source = std::move(source);
    return true;
}

bool ContentLoader::PreparePrefab(AssetDatabase& assets, const Prefab& prefab, std::vector<LoadError>& errors)
{
    // With a template in place there is nothing to check again. Otherwise a failed build leaves
    // the prefab without one, and its instances are built from JSON.
    if (prefab.instanceTemplate)
        return true;
    std::unique_ptr<SceneObject> built = BuildPrefab(assets, prefab, errors);
    if (!built)
        return false;
    prefab.instanceTemplate = PrefabTemplate::Make(built);
    return true;
}

// Works in passes whose order matters: prefabs are registered, sprites cut, assets created empty,
// their fields filled, and OnLoaded called. Prefabs are built last, when the assets that they name
// are complete. With `deferredPrefabs` given, their ids are listed there and neither their reading
// nor their building happens in this call.
bool ContentLoader::LoadAssets(AssetDatabase& assets, const std::string& contentDir, std::vector<LoadError>& errors,
                               std::vector<std::string>* deferredPrefabs)
{
    size_t errorsBefore = errors.size();
    fs::path root(contentDir);

    // Prefabs first: they are assets whose id is the file's name.
    std::vector<Prefab*> prefabs;
    for (const fs::path& file : JsonFilesIn(root / "prefabs")) {
        auto prefab = std::make_unique<Prefab>();
        prefab->id = file.stem().string();
        prefab->file = file.string();
        prefab->sourceFile = file.string();
        prefab->sourcePath = "$";
        if (!deferredPrefabs) {
            prefab->source = std::make_unique<Json>();
            if (!ReadJsonFile(prefab->file, *prefab->source, errors))
                continue;
        }
        // Taken before the move; it stays valid because the database owns the prefab from then on.
        Prefab* raw = prefab.get();
        if (!assets.Add(std::move(prefab))) {
            errors.push_back({file.string(), "", "an asset named " + QuoteText(file.stem().string()) + " already exists"});
            continue;
        }
        if (deferredPrefabs)
            deferredPrefabs->push_back(raw->id);
        else
            prefabs.push_back(raw);
    }

    // Sprites cut from the sheets in art/, so that assets and scenes can name them.
    SpriteSheet::LoadAll(assets, (root / "art").string(), errors);

    // Every asset exists before any field is set, so references may point across files.
    std::vector<std::pair<std::string, std::unique_ptr<Json>>> documents;
    // Runs parallel to `documents`: both grow together at the end of a file's turn, and a file
    // skipped for a fault adds to neither, so one index serves both.
    std::vector<std::vector<PendingAsset>> pending;
    for (const fs::path& file : JsonFilesIn(root / "assets")) {
        auto json = std::make_unique<Json>();
        if (!ReadJsonFile(file.string(), *json, errors))
            continue;
        LoadContext context(file.string(), assets, errors);
        std::vector<PendingAsset> filePending;
        const Json* list = json->is_object() && json->contains("assets") ? &(*json)["assets"] : nullptr;
        if (!list || !list->is_array()) {
            context.Error("$.assets", "expected {\"assets\": [...]}");
            continue;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            std::string path = Index("$.assets", i);
            if (!entry.is_object()) {
                context.Error(path, "expected an asset {\"id\": ..., \"type\": ...}");
                continue;
            }
            auto id = entry.find("id");
            auto type = entry.find("type");
            if (id == entry.end() || !id->is_string() || id->get<std::string>().empty()) {
                context.Error(Key(path, "id"), "expected the asset's id");
                continue;
            }
            if (type == entry.end() || !type->is_string()) {
                context.Error(Key(path, "type"), "expected the asset's type name");
                continue;
            }
            const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
            // Prefabs are turned away here because they come from files of their own.
            if (!info || !info->IsAsset() || !info->CanCreate() || info == &Prefab::StaticType()) {
                context.Error(Key(path, "type"), "unknown asset type " + QuoteText(type->get<std::string>()));
                continue;
            }
            std::unique_ptr<Tracked> made = info->Create();
            auto* asset = static_cast<Asset*>(made.release());
            asset->id = id->get<std::string>();
            // Ids are shared by prefabs, sprites and the assets of every file. The first one keeps
            // the id, and the refused asset is destroyed with the pointer passed in.
            if (!assets.Add(std::unique_ptr<Asset>(asset))) {
                context.Error(Key(path, "id"), "duplicate asset id " + QuoteText(id->get<std::string>()));
                continue;
            }
            asset->sourceFile = file.string();
            asset->sourcePath = path;
            filePending.push_back({asset, &entry, path});
        }
        pending.push_back(std::move(filePending));
        // The document moves by pointer, so the JSON that the pending entries point into stays
        // where it is.
        documents.emplace_back(file.string(), std::move(json));
    }

    for (size_t f = 0; f < documents.size(); ++f) {
        // A context for each file again, so that a fault names the file it comes from.
        LoadContext context(documents[f].first, assets, errors);
        for (const PendingAsset& p : pending[f]) {
            const TypeInfo& type = p.asset->GetType();
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                if (it.key() == "id" || it.key() == "type")
                    continue;
                const FieldInfo* field = type.FindField(it.key());
                if (!field) {
                    context.Error(Key(p.path, it.key()), "unknown field " + QuoteText(it.key()) + " on " + type.Name());
                    continue;
                }
                field->Load(p.asset, *it, context, Key(p.path, it.key()));
            }
        }
        context.ResolveDeferred();
    }

    // Runs after the fields of every file are set, so OnLoaded may read other assets' fields. It
    // cannot count on their OnLoaded having run already.
    for (const auto& filePending : pending)
        for (const PendingAsset& p : filePending)
            p.asset->OnLoaded();

    // A prefab is checked by building one instance, kept as the template of the rest.
    for (const Prefab* prefab : prefabs)
        PreparePrefab(assets, *prefab, errors);

    // Only faults added by this call count, as the list may have held some before. What did load
    // stays in the database even when the answer is false.
    return errors.size() == errorsBefore;
}

} // namespace pandal

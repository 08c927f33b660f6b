/*
 * Collects the faults of one content file and turns its textual references into objects. Code that
 * loads a file queues its reference fixes with Defer; ResolveDeferred runs them once the file's
 * objects exist, and a fix may call Resolve, which reports through Error and returns null on
 * failure. SetPathRoot has to come before object and component paths are resolved, since without a
 * root no object is found.
 */
#include "platform/LoadContext.h"

#include "platform/AssetDatabase.h"
#include "platform/Component.h"
#include "platform/JsonQuote.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"

namespace pandal {

// The error list may already hold faults from before this context. Its size is kept so that Failed
// counts only later ones: with 3 at the start, Failed turns true at 4.
LoadContext::LoadContext(std::string fileName, AssetDatabase& assetDatabase, std::vector<LoadError>& errorList)
    : file(std::move(fileName)), assets(assetDatabase), errors(errorList), errorsAtStart(errorList.size())
{
}

void LoadContext::Error(const std::string& path, std::string message)
{
    errors.push_back(LoadError{file, path, std::move(message)});
}

void LoadContext::ResolveDeferred()
{
    // A fix may defer more (nested prefabs); take the list as it grows.
    for (size_t i = 0; i < deferred.size(); ++i) {
        // The fix is moved out before it runs: a Defer inside it can reallocate the list, which
        // would otherwise destroy the function while it is running.
        auto fix = std::move(deferred[i]);
        fix();
    }
    deferred.clear();
}

Tracked* LoadContext::Resolve(FieldKind kind, const TypeInfo* wanted, std::string_view text, const std::string& path)
{
    std::string quoted = QuoteText(text);
    if (kind == FieldKind::AssetRef) {
        if (text.empty() || text.front() != '@') {
            Error(path, "an asset reference starts with '@': " + quoted);
            return nullptr;
        }
        Asset* asset = assets.Find(text.substr(1));
        if (!asset) {
            Error(path, "dangling reference: no asset " + quoted);
            return nullptr;
        }
        if (wanted && !asset->IsA(*wanted)) {
            Error(path, "asset " + quoted + " is a " + asset->GetType().Name() + ", not a " + wanted->Name());
            return nullptr;
        }
        return asset;
    }
    std::string_view objectPath = text;
    std::string_view typeName;
    if (kind == FieldKind::ComponentRef) {
        // The last colon splits, so a path may itself hold colons: "A:B:Door" gives path "A:B" and
        // type "Door".
        size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) {
            Error(path, "a component reference is 'Path:Type': " + quoted);
            return nullptr;
        }
        objectPath = text.substr(0, colon);
        typeName = text.substr(colon + 1);
    }
    if (kind == FieldKind::ObjectRef && text.empty()) {
        Error(path, "an empty reference names no object");
        return nullptr;
    }
    // Hiding or moving the scene's root would take the whole scene with it.
    if (pathRootIsSceneTop && SceneObject::NamesNoChild(objectPath)) {
        Error(path, quoted + " names the scene's root, not an object in it");
        return nullptr;
    }
    SceneObject* object = pathRoot ? pathRoot->FindPath(objectPath) : nullptr;
    if (!object) {
        Error(path, "dangling reference: no object " + quoted);
        return nullptr;
    }
    if (kind == FieldKind::ObjectRef)
        return object;
    const TypeInfo* named = TypeRegistry::Find(typeName);
    if (!named || !named->IsComponent()) {
        Error(path, "unknown component type " + QuoteText(typeName) + " in " + quoted);
        return nullptr;
    }
    // Checked before the object is searched, so a wrong type is reported as such and not as a
    // missing component.
    if (wanted && !named->IsA(*wanted)) {
        Error(path, quoted + " names a " + named->Name() + ", not a " + wanted->Name());
        return nullptr;
    }
    Component* component = object->FindComponent(*named);
    if (!component) {
        Error(path, "dangling reference: no " + named->Name() + " on " + quoted);
        return nullptr;
    }
    return component;
}

} // namespace pandal

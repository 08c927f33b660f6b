#pragma once
// State of one content file being loaded: where faults go, and references
// waiting for the whole scene (or every asset) to exist before they resolve.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FieldType.h"
#include "platform/LoadError.h"

namespace pandal {

class Prefab;

class AssetDatabase;
class SceneObject;
class Tracked;

class LoadContext {
public:
    LoadContext(std::string file, AssetDatabase& assets, std::vector<LoadError>& errors);

    const std::string& File() const { return file; }
    AssetDatabase& Assets() const { return assets; }
    // The object that paths are relative to: the scene's top, or a prefab instance.
    SceneObject* PathRoot() const { return pathRoot; }
    // `sceneTop`: the root is the scene's own, which holds the objects and is none of them.
    void SetPathRoot(SceneObject* root, bool sceneTop = false)
    {
        pathRoot = root;
        pathRootIsSceneTop = sceneTop;
    }

    // The prefabs being built around this file, outermost first, so a prefab
    // that ends up inside itself is refused instead of built forever.
    std::vector<const Prefab*>& PrefabChain() { return prefabChain; }

    void Error(const std::string& path, std::string message);
    bool Failed() const { return errors.size() > errorsAtStart; }
    size_t ErrorCount() const { return errors.size(); }

    // Runs once everything of the file exists.
    void Defer(std::function<void()> fix) { deferred.push_back(std::move(fix)); }
    void ResolveDeferred();

    // A reference's text form: "@asset-id", "Path/To/Object", "Path/To/Object:Type".
    // Reports a fault naming the path and returns null when nothing fits.
    Tracked* Resolve(FieldKind kind, const TypeInfo* wanted, std::string_view text, const std::string& path);

private:
    std::string file;
    AssetDatabase& assets;
    std::vector<LoadError>& errors;
    size_t errorsAtStart;
    SceneObject* pathRoot = nullptr;
    bool pathRootIsSceneTop = false;
    std::vector<std::function<void()>> deferred;
    std::vector<const Prefab*> prefabChain;
};

} // namespace pandal

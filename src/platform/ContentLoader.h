#pragma once
// Loaders for content/assets/*.json, content/prefabs/*.json and
// content/scenes/*.json. Faults are collected, every one with the file and the
// JSON path; a file with any fault is refused whole.
#include <memory>
#include <string>
#include <vector>

#include "platform/FieldType.h"
#include "platform/LoadError.h"

namespace pandal {

class AssetDatabase;
class LoadContext;
class Prefab;
class SceneObject;

class ContentLoader {
public:
    // Parses a JSON file; a malformed one is a fault with its line and column.
    static bool ReadJsonFile(const std::string& file, Json& out, std::vector<LoadError>& errors);

    // Every asset and prefab of the folder, references resolved across files.
    // With `deferredPrefabs`, prefabs are only named (their ids go there): each is
    // read and checked on first use, or by PreparePrefab.
    static bool LoadAssets(AssetDatabase& assets, const std::string& contentDir, std::vector<LoadError>& errors,
                           std::vector<std::string>* deferredPrefabs = nullptr);
    // For a prefab that loading put off: reads its file (once), and builds and
    // keeps its checked template; false with the faults.
    static bool ReadPrefab(const Prefab& prefab, std::vector<LoadError>& errors);
    static bool PreparePrefab(AssetDatabase& assets, const Prefab& prefab, std::vector<LoadError>& errors);

    // A scene's objects under a detached root, not yet alive.
    static std::unique_ptr<SceneObject> BuildScene(AssetDatabase& assets, const std::string& file,
                                                   std::vector<LoadError>& errors);
    // One detached instance of a prefab, not yet alive.
    static std::unique_ptr<SceneObject> BuildPrefab(AssetDatabase& assets, const Prefab& prefab,
                                                    std::vector<LoadError>& errors);

    // Scene names name files: letters, digits, '-' and '_' only.
    static bool IsSafeName(const std::string& name);
};

// PreparePrefab spread over calls, for a front end that readies prefabs between
// its frames: each Continue builds objects until its time is spent (one at
// least, a nested prefab instance whole), and the last resolves the references
// and keeps the template. The same objects, faults and order as PreparePrefab.
// Defined beside the loader whose steps it takes.
class PrefabBuildSteps {
public:
    // The prefab's file must be read (ContentLoader::ReadPrefab).
    PrefabBuildSteps(AssetDatabase& assets, const Prefab& prefab);
    // A scene file's build the same way (BuildScene's objects and faults); reads it now.
    PrefabBuildSteps(AssetDatabase& assets, const std::string& sceneFile);
    ~PrefabBuildSteps();
    PrefabBuildSteps(const PrefabBuildSteps&) = delete;
    PrefabBuildSteps& operator=(const PrefabBuildSteps&) = delete;

    const Prefab* Target() const { return prefab; } // null for a scene
    // True once done, the faults then in `errors`.
    bool Continue(double seconds, std::vector<LoadError>& errors);
    // A scene's objects under a detached root once done; null with faults.
    std::unique_ptr<SceneObject> TakeScene();

private:
    struct Frame;
    void Begin(const Json& json, const std::string& path, int depth);
    void Attach(std::unique_ptr<SceneObject> object);
    void Step();

    const Prefab* prefab = nullptr;
    std::unique_ptr<Json> sceneSource;
    std::vector<LoadError> faults;
    std::unique_ptr<LoadContext> context;
    std::vector<Frame> stack; // the objects being built, outermost first
    std::unique_ptr<SceneObject> root;
};

} // namespace pandal

#pragma once
// The engine: the loop of one rendered frame, the running scene, the shared
// assets, timed continuations and app services (load scene, quit, open a web
// address). Every target (web, desktop, headless) drives the same Step().
//
// One frame: input -> as many fixed steps as the elapsed time holds
// (components, then systems: bodies and triggers) -> frame calls -> due
// continuations -> layout -> render -> end-of-frame continuations ->
// destruction and scene changes that were asked for.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/FieldType.h"
#include "platform/Handle.h"

namespace pandal {

class AssetDatabase;
class Component;
class EngineSystem;
class PrefabTemplate;
struct SaveBaseline;
class PrefabBuildSteps;
class SaveStore;
class Scene;
class SceneObject;
struct LoadError;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Content
    // Loads content/assets, content/prefabs and the scene list; false with every fault found.
    bool LoadContent(const std::string& contentDir, std::vector<LoadError>& errors);
    // Prefabs read and checked on first use instead of by LoadContent, for a
    // front end that shows its first scene before the rest is ready (the web);
    // set before LoadContent. PrepareNextPrefab readies one of them (its faults
    // go to the log): a call reads its file, the next builds it; false when none
    // is left. With `seconds`, a build stops once that much time went and goes
    // on at the next call; a scene that needs the prefab meanwhile builds it.
    void DeferPrefabs(bool defer) { deferPrefabs = defer; }
    bool PrepareNextPrefab(std::optional<double> seconds = std::nullopt);
    // More folders searched for content files after the main one (the build tree's compiled stories).
    void AddContentDir(const std::string& dir);
    const std::string& ContentDir() const { return contentDir; }
    // Finds a content file (e.g. "stories/venue.json") in the content folders; empty when missing.
    std::string FindContentFile(const std::string& relative) const;
    // A relative name with plain parts only: no "..", ".", empty part, drive or root.
    static bool IsInsideName(std::string_view relative);
    AssetDatabase& Assets() { return *assets; }

    // ---- Scenes
    Scene* CurrentScene() const { return scene.get(); }
    // Counts the scenes made so far: a change of scene changes it.
    unsigned SceneSerial() const { return sceneSerial; }
    // Counts the end-of-frame continuations (and save restores) run so far: code
    // that ran after the frame's layout changes it.
    unsigned long long EndOfFrameRuns() const { return endOfFrameRuns; }
    // Replaces the scene now; on failure the old scene stays and the faults are returned.
    bool LoadSceneNow(const std::string& name, std::vector<LoadError>& errors);
    // Builds a scene ahead of its load, which then copies it (the title readies the
    // saved festival while the player looks at it); faults wait for the load.
    void PrepareScene(const std::string& name);
    // A front end that must go on drawing meanwhile (the web) spreads that build
    // over its frames, this long a frame: the same scene in the end. A scene
    // change drops a build not finished; the new scene is built as without one.
    void SpreadScenePreparing(std::optional<double> secondsPerFrame) { prepareSlice = secondsPerFrame; }
    // The scene last built ahead, until a scene change; null when there is none
    // (the renderer puts its pictures on the GPU meanwhile).
    const SceneObject* PreparedScene() const;
    // Once that scene is ready, its components ready what its load will want
    // (Component::PrepareAhead) and the save is read and checked ahead (or kept
    // from DescribeSave), its load's code run once on spare copies (a browser
    // compiles code as it first runs), and the scene's copy for its load made:
    // a restore then asks the store whether the save is the same and, when it
    // is, skips reading it. A scene change drops it.
    void PrepareRestore();
    // The save is read and checked ahead, and not changed since.
    bool RestorePrepared() const;
    // Replace the scene at the end of this frame (logs the faults if it cannot).
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // A scene change or a save's restore runs at the end of this frame: work that
    // can wait (a clip's decoding) leaves the frame to it.
    bool LoadDueThisFrame() const { return restoreRequested || (!pendingScene.empty() && !holdSceneChanges); }
    // A front end whose content is still coming in holds scene changes: one
    // asked for meanwhile waits, the running scene going on, until released.
    void HoldSceneChanges(bool hold) { holdSceneChanges = hold; }
    bool SceneChangeWaiting() const { return holdSceneChanges && !pendingScene.empty(); }
    const std::vector<std::string>& SceneList() const { return sceneList; }
    // The running scene's place in the scene list; -1 when it is not listed.
    int ActiveSceneBuildIndex() const;
    // An empty scene, for tests and tools that build their objects in code.
    Scene& NewEmptyScene(const std::string& name = "untitled");

    // ---- Loop
    void Step(float unscaledSeconds);
    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    // A standard or added system of type T; null when there is none.
    // Components ask every frame: each type's answer is kept until the systems change.
    template <class T>
    T* GetSystem() const
    {
        const std::type_info* type = &typeid(T);
        for (const FoundSystem& known : foundSystems)
            if (known.type == type)
                return static_cast<T*>(known.system);
        T* found = nullptr;
        for (EngineSystem* system : systems)
            if ((found = dynamic_cast<T*>(system)))
                break;
        foundSystems.push_back({type, found});
        return found;
    }

    // ---- App services
    // Quitting means what the front end says: by default the run ends
    // (QuitRequested turns true); a front end that cannot close itself sets
    // its own way, e.g. going back to the first scene.
    void Quit();
    bool QuitRequested() const { return quitRequested; }
    void SetQuitHandler(std::function<void()> handler) { quitHandler = std::move(handler); }
    // Opens http and https addresses without blanks or control characters only,
    // through the front end's opener.
    bool OpenUrl(const std::string& url);
    // Why OpenUrl would refuse the address ("only http and https addresses open"), or "".
    static std::string UrlRefusal(std::string_view url);
    void SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener = std::move(opener); }

    // ---- Saved games (see save/SaveGame.h); the front end says where they are kept.
    void SetSaveStore(std::unique_ptr<SaveStore> store);
    SaveStore* Saves() const { return saveStore.get(); }
    // Saving is for a game in progress: the scene that plays one allows it while it runs.
    void AllowSaving(bool allowed) { savingAllowed = allowed; }
    bool SavingAllowed() const { return savingAllowed; }
    // Writes the game now (between frames), with the caller's own part; false with why.
    bool WriteSave(std::string& why, const Json& extra);
    bool WriteSave(std::string& why);
    // The front end is going to the background or closing: components hear it
    // (the festival pauses), then the game is saved at once, between frames.
    void GoToBackground();
    // Writes it once this frame is over, when saving is allowed.
    void RequestSave() { saveRequested = true; }
    // Reads the save and puts the game back; a bad one is logged, kept aside and refused.
    bool RestoreSave(std::string& why, Json* extra = nullptr);
    // The same at the end of this frame, for a button; done hears whether it worked.
    void RestoreSaveAtEndOfFrame(std::function<void(bool restored, const std::string& why)> done);
    // The time and day of the save kept; empty when there is none, or (with why)
    // when it is bad, which is then logged and kept aside as a refused restore is.
    // A good one is kept read for a restore, as PrepareRestore keeps it.
    std::string DescribeSave(std::string& why);
    void ClearSave();

    // ---- Timed continuations (see Component::After)
    void Schedule(Component& owner, double dueTime, std::function<void()> then, bool endOfFrame);
    // One that names what it does, so a saved game can carry it.
    void ScheduleResumable(Component& owner, double dueTime, std::string name, double value);

private:
    friend class SaveGame;
    struct Continuation {
        Ref<Component> owner;
        unsigned epoch = 0;
        double dueTime = 0.0;
        unsigned long long order = 0;
        std::function<void()> then;
        std::string name; // resumable ones only
        double value = 0.0;
    };
    void RunDueContinuations();
    void RunEndOfFrameContinuations();
    void ApplySceneChange();
    void ReplaceScene(std::unique_ptr<Scene> next);
    void KeepPreparedScene(const std::string& file, std::unique_ptr<PrefabTemplate> copy);
    void GoOnPreparingScene(double seconds);
    // The steps after the scene built ahead: its components, then the save; false when none is left.
    bool GoOnPreparingRestore(std::optional<double> seconds);
    void KeepBadSaveAside(const std::string& why);
    static bool Runnable(const Continuation& c);

    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<Scene> scene;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems;
    std::vector<EngineSystem*> systems;
    struct FoundSystem {
        const std::type_info* type;
        void* system; // a T* for that type, or null
    };
    mutable std::vector<FoundSystem> foundSystems;
    std::vector<Continuation> timed;
    std::vector<Continuation> endOfFrame;
    std::vector<Continuation> dueScratch;
    std::vector<Continuation> endOfFrameScratch;
    unsigned long long continuationOrder = 0;
    unsigned long long endOfFrameRuns = 0;
    double fixedAccumulator = 0.0;
    std::string contentDir;
    std::vector<std::string> extraContentDirs;
    std::vector<std::string> sceneList;
    bool deferPrefabs = false;
    std::vector<std::string> unpreparedPrefabs; // last first
    std::unique_ptr<PrefabBuildSteps> prefabBuild; // the last of them, partly built
    std::string pendingScene;
    unsigned sceneSerial = 0;
    bool holdSceneChanges = false;
    bool quitRequested = false;
    std::function<void(const std::string&)> urlOpener;
    std::function<void()> quitHandler;
    std::unique_ptr<SaveStore> saveStore;
    std::unique_ptr<SaveBaseline> saveBaseline;
    bool savingAllowed = false;
    bool saveRequested = false;
    std::function<void(bool, const std::string&)> restoreDone;
    bool restoreRequested = false;
    // Each scene file built a second time (a save's load builds the scene again),
    // kept and copied for its later loads while the assets stay the same many. A
    // scene built only once costs no copy.
    struct BuiltScene {
        std::size_t assetCount = 0;
        int builds = 0;
        std::unique_ptr<PrefabTemplate> copy;
        std::unique_ptr<SceneObject> spare; // copied from it ahead, for the next load
    };
    std::unordered_map<std::string, BuiltScene> builtScenes;
    std::string preparedFile;
    std::optional<double> prepareSlice;
    struct SceneAhead;
    std::unique_ptr<SceneAhead> sceneAhead; // spread over frames, not yet done
    struct RestoreAhead;
    std::unique_ptr<RestoreAhead> restoreAhead;
    // What a restore is done with, freed at the next frame's start, not in the
    // restore's own frame; freed first when the engine goes.
    std::vector<std::shared_ptr<void>> freeNextFrame;
};

} // namespace pandal

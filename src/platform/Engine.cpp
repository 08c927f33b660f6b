/*
 * Drives one game from frame to frame and owns what that takes: the asset database, the systems,
 * the current scene and the waiting continuations. Step is the heart: systems, fixed steps, the
 * scene's frame, due continuations, layout and render run first, and only then the work that may
 * replace the scene, namely a scene change, a restore and a save. Built scenes are kept as
 * templates by file name and reused while the number of assets is unchanged. Scene and save
 * preparation use up the end of a frame in small stages, and ReplaceScene throws away their
 * unfinished state. LoadContent comes before any scene load, since it sets the folder and the
 * assets they are built from.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/AssetDatabase.h"
#include "platform/Component.h"
#include "platform/ContentLoader.h"
#include "platform/EngineSystem.h"
#include "platform/JsonQuote.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/PrefabTemplate.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveGame.h"
#include "platform/save/SaveStore.h"

namespace pandal {

namespace {
// A long stall (a breakpoint, a backgrounded tab) must not turn into thousands of fixed steps.
constexpr float maxFrameSeconds = 1.0f / 3.0f;
// Frame times are floats; a frame one fixed step long must give exactly one step.
constexpr double stepTolerance = 1e-6;
} // namespace

namespace {
struct SystemFactoryEntry {
    int order;
    EngineSystemFactory factory;
};
// A static inside the function is made on first use, so a registration that runs during static
// initialisation finds a live list whatever order the source files are initialised in.
std::vector<SystemFactoryEntry>& SystemFactories()
{
    static std::vector<SystemFactoryEntry> factories;
    return factories;
}
} // namespace

// Only notes the factory; it runs in the constructor of each Engine made afterwards. An engine
// that already exists does not gain the system.
EngineSystemRegistration::EngineSystemRegistration(int order, EngineSystemFactory factory)
{
    SystemFactories().push_back({order, factory});
}

// Makes the registered systems from low order to high, equal orders in the order they registered:
// 20, 10, 10 are made second, third, first. A factory is handed an engine still under
// construction, holding only the systems made before its own.
Engine::Engine() : assets(std::make_unique<AssetDatabase>())
{
    Time::Reset();
    std::vector<SystemFactoryEntry> factories = SystemFactories();
    std::stable_sort(factories.begin(), factories.end(),
                     [](const SystemFactoryEntry& a, const SystemFactoryEntry& b) { return a.order < b.order; });
    for (const SystemFactoryEntry& entry : factories) {
        ownedSystems.push_back(entry.factory(*this));
        // The raw list sets the order of calls and also takes systems from AddSystem, which the
        // engine does not own.
        systems.push_back(ownedSystems.back().get());
        foundSystems.clear(); // a system made before may have asked for this one
    }
}

// Systems hear of the unloading while the scene still stands, and owned systems outlive it.
// Systems given to AddSystem are called here too, so they must still exist or have been removed.
Engine::~Engine()
{
    prefabBuild.reset();
    for (EngineSystem* system : systems)
        system->SceneUnloading(*this);
    scene.reset();
    timed.clear();
    endOfFrame.clear();
    systems.clear();
    foundSystems.clear();
    ownedSystems.clear();
}

// ---- Content ------------------------------------------------------------------

bool Engine::LoadContent(const std::string& dir, std::vector<LoadError>& errors)
{
    contentDir = dir;
    // What was built or read ahead from the earlier content is dropped before the assets are
    // loaded anew.
    restoreAhead.reset();
    builtScenes.clear();
    preparedFile.clear();
    unpreparedPrefabs.clear();
    prefabBuild.reset();
    bool ok = ContentLoader::LoadAssets(*assets, dir, errors, deferPrefabs ? &unpreparedPrefabs : nullptr);
    // PrepareNextPrefab takes ids from the back, so the reversal keeps the loader's order: a, b, c
    // becomes c, b, a, and a is readied first.
    std::reverse(unpreparedPrefabs.begin(), unpreparedPrefabs.end());
    sceneList.clear();
    std::string listFile = (std::filesystem::path(dir) / "scenes.json").string();
    std::error_code ec;
    // A missing list is no fault: the scene list stays empty and scenes load by name only. The
    // error code keeps the check from throwing.
    if (std::filesystem::exists(listFile, ec)) {
        Json list;
        if (!ContentLoader::ReadJsonFile(listFile, list, errors))
            return false;
        if (!list.is_array()) {
            errors.push_back({listFile, "$", "expected the scene names in build order"});
            return false;
        }
        // The loop goes on past a bad entry so that one load reports them all. For ["Menu", 3,
        // "Park"] the fault names $[1] and the result is false, though Menu and Park are listed.
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string() || !ContentLoader::IsSafeName(list[i].get<std::string>())) {
                errors.push_back({listFile, "$[" + std::to_string(i) + "]", "expected a scene name"});
                ok = false;
                continue;
            }
            sceneList.push_back(list[i].get<std::string>());
        }
    }
    if (ok)
        SaveGame::RecordAssets(*this);
    return ok;
}

// Does one piece of work for a put-off prefab and returns true, or returns false when none is
// left. A time limit spreads the build over calls; without one the build is done in a single call.
bool Engine::PrepareNextPrefab(std::optional<double> seconds)
{
    while (!unpreparedPrefabs.empty()) {
        const Prefab* prefab = assets->Find<Prefab>(unpreparedPrefabs.back());
        if (!prefab || prefab->instanceTemplate) {
            // A build in progress for this prefab has no more use once its template exists, so it
            // goes along with the id.
            prefabBuild.reset();
            unpreparedPrefabs.pop_back();
            continue; // a scene used it meanwhile
        }
        // Reading and building are a call each: two shorter pauses.
        std::vector<LoadError> errors;
        bool done = true;
        if (!prefab->source) {
            // A successful read leaves the prefab at the back of the list for the next call to
            // build. A failed one counts as done, so its faults are logged once and it is not
            // tried again here.
            done = !ContentLoader::ReadPrefab(*prefab, errors);
        } else if (!seconds) {
            ContentLoader::PreparePrefab(*assets, *prefab, errors);
        } else {
            // Progress carries over between calls only while the same prefab is at the back. The
            // branch above has made sure its file is read, which PrefabBuildSteps requires.
            if (!prefabBuild || prefabBuild->Target() != prefab)
                prefabBuild = std::make_unique<PrefabBuildSteps>(*assets, *prefab);
            done = prefabBuild->Continue(*seconds, errors);
            if (done)
                prefabBuild.reset();
        }
        if (done)
            unpreparedPrefabs.pop_back();
        for (const LoadError& e : errors)
            Log::Write(e.ToString());
        return true;
    }
    return false;
}

void Engine::AddContentDir(const std::string& dir) { extraContentDirs.push_back(dir); }

// Looks in the main content folder, then in the added ones in the order they came; the first hit
// wins, so an added folder can supply files but not replace a main one. Gives an empty string when
// nothing is found.
std::string Engine::FindContentFile(const std::string& relative) const
{
    // Names come from content files: they stay inside the content folders.
    if (!IsInsideName(relative)) {
        Log::Write("Refusing content file " + QuoteText(relative) + ": names stay inside the content folder");
        return {};
    }
    std::error_code ec;
    auto inDir = [&](const std::string& dir) {
        std::filesystem::path candidate = std::filesystem::path(dir) / relative;
        return std::filesystem::is_regular_file(candidate, ec) ? candidate.string() : std::string();
    };
    if (std::string found = inDir(contentDir); !found.empty())
        return found;
    for (const std::string& dir : extraContentDirs)
        if (std::string found = inDir(dir); !found.empty())
            return found;
    return {};
}

// Judges the text alone, part by part between slashes. "scenes/a.json" passes; "/a", "a//b",
// "a/../b", "C:a" and names with a backslash do not.
bool Engine::IsInsideName(std::string_view relative)
{
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
        relative.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound includes the size so that a trailing slash is seen: for "a/" the second round
    // starts at 2, finds an empty part and refuses it.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// ---- Scenes -------------------------------------------------------------------

bool Engine::LoadSceneNow(const std::string& name, std::vector<LoadError>& errors)
{
    if (!ContentLoader::IsSafeName(name)) {
        errors.push_back({CutText(name), "", "not a scene name (letters, digits, '-' and '_')"});
        return false;
    }
    std::string file = FindContentFile("scenes/" + name + ".json");
    if (file.empty()) {
        errors.push_back({"scenes/" + CutText(name) + ".json", "", "no such scene"});
        return false;
    }
    // A file not seen before gets an empty entry here, without a template, and so takes the
    // building branch.
    BuiltScene& kept = builtScenes[file];
    std::unique_ptr<SceneObject> built;
    if (kept.copy && kept.assetCount == assets->All().size()) {
        // The spare is a clone that the restore preparation made in an earlier frame; it serves
        // one load, and later ones clone again.
        built = kept.spare ? std::move(kept.spare) : kept.copy->Clone(true);
    } else {
        kept.spare.reset();
        built = ContentLoader::BuildScene(*assets, file, errors);
        if (!built)
            return false;
        // A template is made only at the second build with the same asset count, so a scene loaded
        // once does not pay for it. First load: builds is 1, no template. Second: builds is 2,
        // template made. Third: cloned. A changed count starts again at 1.
        kept.builds = kept.assetCount == assets->All().size() ? kept.builds + 1 : 1;
        kept.assetCount = assets->All().size();
        kept.copy = kept.builds > 1 ? PrefabTemplate::Make(built) : nullptr;
        // With no template the scene just built is used itself.
        if (kept.copy)
            built = kept.copy->Clone(true);
    }
    // Recorded while the objects still hang together under the built root, as they are moved away
    // below. The returns on failure lie behind, so a failed load leaves the running scene
    // untouched.
    SaveGame::RecordScene(*this, *built, file);
    ReplaceScene(std::make_unique<Scene>(this, name));
    // Everything exists before anything comes to life, so OnCreate may look up any object.
    SceneObject& top = scene->Root();
    std::vector<std::unique_ptr<SceneObject>> objects;
    while (!built->Children().empty()) {
        // Detach from the builder's root without running any lifecycle call.
        auto& kids = const_cast<std::vector<std::unique_ptr<SceneObject>>&>(built->Children());
        objects.push_back(std::move(kids.front()));
        kids.erase(kids.begin());
    }
    // The pointers are kept apart because waking an object may add children to the root, which
    // would upset a loop over its child list.
    std::vector<SceneObject*> added;
    for (auto& object : objects)
        added.push_back(&top.AddChild(std::move(object), false));
    for (SceneObject* object : added)
        object->Awaken();
    return true;
}

// A scene built ahead over frames: its file read, then its objects a slice a
// frame, then copied, then its save baseline written a slice a frame.
struct Engine::SceneAhead {
    // The stage shows in which pointer is set: none before the file is read, then steps, then
    // built, then copy.
    std::string file;
    // The count when the work began; GoOnPreparingScene gives up if it has changed since.
    std::size_t assetCount = 0;
    std::unique_ptr<PrefabBuildSteps> steps;
    std::unique_ptr<SceneObject> built;
    std::unique_ptr<PrefabTemplate> copy;
};

// Readies a scene so that its load only has to clone. A wrong name, a missing file or faults in it
// pass silently here, because LoadSceneNow meets them again and reports them. With a slice set it
// only queues the work for Step.
void Engine::PrepareScene(const std::string& name)
{
    const std::string file = ContentLoader::IsSafeName(name) ? FindContentFile("scenes/" + name + ".json") : "";
    if (file.empty())
        return;
    BuiltScene& kept = builtScenes[file];
    if (kept.copy && kept.assetCount == assets->All().size()) {
        preparedFile = file;
        return;
    }
    if (prepareSlice) {
        // Asking again for the same file keeps the progress made; another file takes its place.
        if (!sceneAhead || sceneAhead->file != file)
            sceneAhead.reset(new SceneAhead{file, assets->All().size(), nullptr, nullptr, nullptr});
        return;
    }
    std::vector<LoadError> errors;
    std::unique_ptr<SceneObject> built = ContentLoader::BuildScene(*assets, file, errors);
    if (built)
        KeepPreparedScene(file, PrefabTemplate::Make(built));
}

void Engine::KeepPreparedScene(const std::string& file, std::unique_ptr<PrefabTemplate> copy)
{
    BuiltScene& kept = builtScenes[file];
    kept.assetCount = assets->All().size();
    kept.builds = 1;
    kept.copy = std::move(copy);
    // A spare cloned from the former template must not be used with the new one.
    kept.spare.reset();
    if (kept.copy) {
        SaveGame::PrepareScene(*this, kept.copy->Root(), file);
        preparedFile = file;
    }
}

// Takes one stage a call, so reading, building, copying and the save baseline fall into different
// frames. Needs sceneAhead to be set, which Step checks.
void Engine::GoOnPreparingScene(double seconds)
{
    SceneAhead& ahead = *sceneAhead;
    if (ahead.assetCount != assets->All().size()) {
        // Dropped and not begun again; a later load builds the scene itself.
        sceneAhead.reset();
    } else if (!ahead.steps && !ahead.built && !ahead.copy) {
        ahead.steps = std::make_unique<PrefabBuildSteps>(*assets, ahead.file);
    } else if (ahead.steps) {
        std::vector<LoadError> errors; // they wait for the load
        if (ahead.steps->Continue(seconds, errors)) {
            ahead.built = ahead.steps->TakeScene();
            ahead.steps.reset();
            if (!ahead.built)
                sceneAhead.reset();
        }
    } else if (ahead.built) {
        ahead.copy = PrefabTemplate::Make(ahead.built);
        ahead.built.reset();
        if (!ahead.copy)
            sceneAhead.reset();
    } else if (SaveGame::PrepareSceneFields(*this, ahead.copy->Root(), ahead.file, seconds)) {
        // The file name is passed by reference out of sceneAhead, so the reset has to come after
        // this call.
        KeepPreparedScene(ahead.file, std::move(ahead.copy));
        sceneAhead.reset();
    }
}

// A save read ahead of its restore, the scene it loads built ahead: that scene's
// components readied a slice a frame, then the save's bytes read and checked, then
// its load's code run once, then the scene copied for the load (a frame each).
struct Engine::RestoreAhead {
    // False when DescribeSave made this, true after PrepareRestore; Step goes on with the
    // preparation only when it is true.
    bool wanted = false; // the save read for the title, kept for a restore not yet asked for
    bool listed = false, read = false, rehearsed = false, copied = false;
    int rehearsal = 0;
    // References, not pointers, since a component may be gone by the time its turn comes.
    std::vector<Ref<Component>> toPrepare; // last first
    // The exact bytes read, compared with the store later to tell whether the state below still
    // matches the save.
    std::string bytes;
    Json state;
};

// Builds on a save that DescribeSave has already read, if there is one. Without a slice the stages
// run to their end before this returns.
void Engine::PrepareRestore()
{
    if (!restoreAhead)
        restoreAhead = std::make_unique<RestoreAhead>();
    restoreAhead->wanted = true;
    if (!prepareSlice)
        while (GoOnPreparingRestore(std::nullopt)) {
        }
}

// Takes one stage a call and returns true while more is left. Only the readying of components
// heeds the time limit. Without a prepared scene it returns false but keeps its state, so Step can
// try again in a later frame.
bool Engine::GoOnPreparingRestore(std::optional<double> seconds)
{
    RestoreAhead& ahead = *restoreAhead;
    const SceneObject* prepared = PreparedScene();
    if (!prepared || ahead.copied)
        return false;
    if (!ahead.listed) {
        // The list grows while it is walked, hence the index: an iterator would not survive the
        // push_back. Parents come before their children.
        std::vector<const SceneObject*> objects{prepared};
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (const auto& child : objects[i]->Children())
                objects.push_back(child.get());
        // Objects and components are both listed backwards because they are taken from the back. A
        // root with components a and b and a child with c is stored as c, b, a and readied as a,
        // b, c.
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            for (auto c = (*object)->Components().rbegin(); c != (*object)->Components().rend(); ++c)
                ahead.toPrepare.push_back(Ref<Component>(c->get()));
        ahead.listed = true;
    }
    if (!ahead.toPrepare.empty()) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds.value_or(1e9)));
        // At least one component is tried even when the time is already spent, so each call gets
        // somewhere.
        do {
            Component* c = ahead.toPrepare.back().Get();
            if (c && !c->PrepareAhead(*this))
                break; // its next part in the next slice
            ahead.toPrepare.pop_back();
        } while (!ahead.toPrepare.empty() && Clock::now() < until);
        return true;
    }
    if (!ahead.read) {
        std::string why;
        if (!saveStore || !saveStore->Read(ahead.bytes, why) || !SaveFile::Decode(ahead.bytes, ahead.state, why)) {
            // This destroys what `ahead` refers to, so nothing may touch it before the return.
            restoreAhead.reset(); // the restore finds it so again, and says so
            return false;
        }
        ahead.read = true;
        return true;
    }
    if (!ahead.rehearsed) {
        // Rehearse is called with 0, 1, 2 and so on, once a frame, until it returns false.
        ahead.rehearsed = !SaveGame::Rehearse(*this, ahead.state, ahead.rehearsal++);
        return true;
    }
    // The load's copy of the scene made now, a frame of its own.
    BuiltScene& kept = builtScenes[preparedFile];
    if (!kept.spare)
        kept.spare = kept.copy->Clone(true);
    ahead.copied = true;
    return false;
}

// The scene's copy may still be outstanding when this turns true. The stored bytes are compared
// anew at each call, so a save written since makes it false.
bool Engine::RestorePrepared() const
{
    return restoreAhead && restoreAhead->rehearsed && saveStore && saveStore->Holds(restoreAhead->bytes);
}

// The object belongs to the kept template: it is there to be read and is not the running scene.
// Null when nothing is prepared.
const SceneObject* Engine::PreparedScene() const
{
    auto it = preparedFile.empty() ? builtScenes.end() : builtScenes.find(preparedFile);
    return it != builtScenes.end() && it->second.copy ? &it->second.copy->Root() : nullptr;
}

Scene& Engine::NewEmptyScene(const std::string& name)
{
    ReplaceScene(std::make_unique<Scene>(this, name));
    return *scene;
}

// Systems are told first, while the old scene can still be reached. The continuations are cleared
// after it is destroyed, so those scheduled during its destruction go too. Preparations made for a
// load from the old scene end here.
void Engine::ReplaceScene(std::unique_ptr<Scene> next)
{
    for (EngineSystem* system : systems)
        system->SceneUnloading(*this);
    scene.reset();
    preparedFile.clear();
    sceneAhead.reset();
    restoreAhead.reset();
    timed.clear();
    endOfFrame.clear();
    scene = std::move(next);
    ++sceneSerial;
}

// Only notes the name; Step loads it at the end of the frame. The last request in a frame wins.
void Engine::LoadScene(const std::string& name) { pendingScene = name; }

// Gives -1 without a scene and for a scene outside the list. A name listed twice gives its first
// index.
int Engine::ActiveSceneBuildIndex() const
{
    if (!scene)
        return -1;
    auto found = std::find(sceneList.begin(), sceneList.end(), scene->Name());
    return found == sceneList.end() ? -1 : static_cast<int>(found - sceneList.begin());
}

void Engine::LoadScene(int buildIndex)
{
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= sceneList.size()) {
        Log::Write("Scene index " + std::to_string(buildIndex) + " is not in the scene list");
        return;
    }
    pendingScene = sceneList[static_cast<size_t>(buildIndex)];
}

void Engine::ApplySceneChange()
{
    if (pendingScene.empty() || holdSceneChanges)
        return;
    // Taken out before loading, so that a LoadScene call made while the new scene wakes stays
    // pending for the next frame.
    std::string name = std::move(pendingScene);
    pendingScene.clear();
    std::vector<LoadError> errors;
    if (!LoadSceneNow(name, errors))
        for (const LoadError& e : errors)
            Log::Write(e.ToString());
}

// ---- Loop ---------------------------------------------------------------------

void Engine::AddSystem(EngineSystem& system)
{
    // Added systems are called after the ones already there. The engine keeps a bare pointer, so
    // the system has to be removed before it is destroyed.
    systems.push_back(&system);
    foundSystems.clear();
}

void Engine::RemoveSystem(EngineSystem& system)
{
    systems.erase(std::remove(systems.begin(), systems.end(), &system), systems.end());
    foundSystems.clear();
}

// Runs one whole frame. Pending starts are run before each fixed step and before the scene's
// frame, so objects made in one phase have started by the next.
void Engine::Step(float unscaledSeconds)
{
    float frameSeconds = std::clamp(unscaledSeconds, 0.0f, maxFrameSeconds);
    for (EngineSystem* system : systems)
        system->BeginFrame(*this);
    freeNextFrame.clear(); // within the frame's time, as the systems count it

    Time::BeginFrame(frameSeconds);
    if (scene)
        scene->RunPendingStarts();

    // Time left over carries into the next frame. With a fixed step of 0.02 s, a frame of 0.05 s
    // makes two steps and leaves 0.01; the next such frame has 0.06 and makes three. A time scale
    // of 0 adds nothing and makes none.
    fixedAccumulator += static_cast<double>(frameSeconds) * Time::TimeScale();
    const double fixed = Time::FixedDeltaTime();
    Time::BeginFixedStep();
    while (fixedAccumulator + stepTolerance >= fixed) {
        fixedAccumulator -= fixed;
        if (scene) {
            scene->RunPendingStarts();
            scene->RunFixedStep();
        }
        for (EngineSystem* system : systems)
            system->AfterFixedStep(*this);
    }
    Time::EndFixedSteps();
    // The tolerance can let a step run slightly early and leave a tiny debt, which is dropped
    // here.
    fixedAccumulator = std::max(fixedAccumulator, 0.0);

    if (scene) {
        scene->RunPendingStarts();
        scene->RunFrame();
    }
    RunDueContinuations();
    for (EngineSystem* system : systems)
        system->Layout(*this);
    for (EngineSystem* system : systems)
        system->Render(*this);
    RunEndOfFrameContinuations();
    if (scene) {
        scene->RunDeferredDestroys();
        scene->FlushDestroyed();
    }
    // From here on the scene may be replaced, as no loop of this frame is still walking it.
    ApplySceneChange();
    if (restoreRequested) {
        restoreRequested = false;
        ++endOfFrameRuns; // the restore and its caller's answer run after the layout too
        // A save asked for earlier in the frame would otherwise be written below, over the one
        // being restored.
        saveRequested = false;
        std::string why;
        bool restored = RestoreSave(why);
        if (restored)
            if (InputSystem* input = GetSystem<InputSystem>())
                input->LiftAll();
        // Moved out before the call, so the callback may itself ask for another restore.
        if (auto done = std::move(restoreDone))
            done(restored, why);
    }
    // Comes after scene change and restore, so it captures the scene that now stands. When saving
    // is not allowed the request is dropped, not put off.
    if (saveRequested) {
        saveRequested = false;
        std::string why;
        if (savingAllowed && saveStore && !WriteSave(why))
            Log::Write("Save: " + why);
    }
    // One preparation a frame, the scene first, because the restore's stages need the prepared
    // scene. Both wait while a scene change is pending, since that would discard them.
    if (sceneAhead && prepareSlice && pendingScene.empty())
        GoOnPreparingScene(*prepareSlice);
    else if (restoreAhead && restoreAhead->wanted && pendingScene.empty())
        GoOnPreparingRestore(prepareSlice);
}

// ---- Saved games ------------------------------------------------------------------

void Engine::GoToBackground()
{
    // Saves at once, because an app in the background may get no further frame. The components are
    // told first, so what they change is in the save, and a request they make is covered by it.
    if (scene)
        for (Component* c : scene->FindComponents(Component::StaticType()))
            if (c->IsActiveAndEnabled())
                c->OnAppBackground();
    saveRequested = false;
    std::string why;
    if (savingAllowed && saveStore && !WriteSave(why))
        Log::Write("Save: " + why);
}

void Engine::SetSaveStore(std::unique_ptr<SaveStore> store) { saveStore = std::move(store); }

bool Engine::WriteSave(std::string& why) { return WriteSave(why, Json()); }

bool Engine::WriteSave(std::string& why, const Json& extra)
{
    if (!saveStore)
        return why = "this front end keeps no saves", false;
    return saveStore->Write(SaveFile::Encode(SaveGame::Capture(*this, extra)), why);
}

bool Engine::RestoreSave(std::string& why, Json* extra)
{
    std::string bytes;
    Json state;
    if (!saveStore)
        return why = "this front end keeps no saves", false;
    // Read ahead and the same bytes since (not written meanwhile, by this game or another tab).
    std::unique_ptr<RestoreAhead> ahead = std::move(restoreAhead);
    // State read ahead counts only while the store holds the same bytes; otherwise the save is
    // read and decoded again. The struct was moved out above because a scene replaced during the
    // restore resets the member.
    const bool readAhead = ahead && ahead->read && saveStore->Holds(ahead->bytes);
    if (readAhead)
        state = std::move(ahead->state);
    else if (!saveStore->Read(bytes, why))
        return false;
    if ((!readAhead && !SaveFile::Decode(bytes, state, why)) || !SaveGame::Restore(*this, state, why, extra)) {
        // A save that was read but cannot be decoded or restored is put aside; one that could not
        // be read at all returned earlier.
        KeepBadSaveAside(why);
        return false;
    }
    // Freeing a large JSON tree takes time, so it is left to the start of the next Step.
    freeNextFrame.push_back(std::make_shared<Json>(std::move(state)));
    return true;
}

void Engine::KeepBadSaveAside(const std::string& why)
{
    Log::Write("The saved festival could not be read: " + why);
    if (saveStore)
        saveStore->KeepAside();
}

// A second call before the frame ends replaces the first callback, which is then not called.
void Engine::RestoreSaveAtEndOfFrame(std::function<void(bool, const std::string&)> done)
{
    restoreRequested = true;
    restoreDone = std::move(done);
}

// Empty text with an empty `why` means there is no save to show; a save that fails to decode is
// put aside and its reason is left in `why`.
std::string Engine::DescribeSave(std::string& why)
{
    std::string bytes, none;
    Json state;
    why.clear();
    if (!saveStore || !saveStore->Read(bytes, none))
        return {};
    if (!SaveFile::Decode(bytes, state, why)) {
        KeepBadSaveAside(why);
        return {};
    }
    std::string text = SaveGame::Describe(state);
    // Kept for Continue, which then need not read it again while the bytes stay the same.
    restoreAhead = std::make_unique<RestoreAhead>();
    // `wanted` stays false, so Step leaves this alone until PrepareRestore is called.
    restoreAhead->read = true;
    restoreAhead->bytes = std::move(bytes);
    restoreAhead->state = std::move(state);
    return text.empty() ? "A festival in progress" : text;
}

void Engine::ClearSave()
{
    // A request still waiting would write the save back at the end of the frame.
    saveRequested = false;
    restoreAhead.reset();
    if (saveStore)
        saveStore->Clear();
}

// ---- Continuations --------------------------------------------------------------

void Engine::Schedule(Component& owner, double dueTime, std::function<void()> then, bool atEndOfFrame)
{
    // The owner's epoch is noted now, and Runnable compares it later: a changed epoch cancels the
    // continuation. The order number rises across both lists and settles ties.
    Continuation c{Ref<Component>(&owner), owner.ContinuationEpoch(), dueTime, continuationOrder++, std::move(then), {}, 0.0};
    (atEndOfFrame ? endOfFrame : timed).push_back(std::move(c));
}

// Keeps the name and value beside the callback, where Schedule leaves them empty, so the
// continuation can be told by data. The bare pointer inside is used only after Runnable has found
// the owner alive.
void Engine::ScheduleResumable(Component& owner, double dueTime, std::string name, double value)
{
    Continuation c{Ref<Component>(&owner), owner.ContinuationEpoch(), dueTime, continuationOrder++, {}, name, value};
    Component* target = &owner;
    c.then = [target, name, value] { target->OnContinuation(name, value); };
    timed.push_back(std::move(c));
}

bool Engine::Runnable(const Continuation& c)
{
    Component* owner = c.owner.Get();
    return owner && owner->ContinuationEpoch() == c.epoch;
}

void Engine::RunDueContinuations()
{
    const double now = Time::Now();
    // Those scheduled while these run wait for the next frame, even with no delay.
    // The scratch list keeps its buffer from frame to frame.
    std::vector<Continuation>& due = dueScratch;
    due.clear();
    // Closes the gaps in one pass, keeping the order. With A due, B later, C cancelled and D
    // later, A moves to `due` and B and D remain.
    size_t kept = 0;
    for (size_t i = 0; i < timed.size(); ++i) {
        if (!Runnable(timed[i]))
            continue;
        if (timed[i].dueTime <= now + stepTolerance) {
            due.push_back(std::move(timed[i]));
            continue;
        }
        // A std::function moved onto itself is left empty by some libraries.
        if (kept != i)
            timed[kept] = std::move(timed[i]);
        ++kept;
    }
    timed.resize(kept);
    std::sort(due.begin(), due.end(), [](const Continuation& a, const Continuation& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    // Checked a second time, as a continuation that ran just before may have destroyed this owner
    // or changed its epoch.
    for (Continuation& c : due)
        if (Runnable(c))
            c.then();
    due.clear();
}

void Engine::RunEndOfFrameContinuations()
{
    // The two lists trade buffers, so neither is given up.
    std::vector<Continuation>& now = endOfFrameScratch;
    // The scratch list is empty at this point, so what is scheduled while these run lands in the
    // other list and waits for the next frame's end.
    now.swap(endOfFrame);
    for (Continuation& c : now) {
        if (Runnable(c)) {
            ++endOfFrameRuns;
            c.then();
        }
    }
    now.clear();
}

// ---- App services -----------------------------------------------------------------

void Engine::Quit()
{
    if (quitHandler)
        quitHandler();
    else
        quitRequested = true;
}

std::string Engine::UrlRefusal(std::string_view url)
{
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return "only http and https addresses open";
    // A blank or a line break would end the address early or smuggle a second one to the opener.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }))
        return "an address has no blanks or control characters";
    return {};
}

// True means the address was handed to the opener, not that a page appeared.
bool Engine::OpenUrl(const std::string& url)
{
    if (std::string refusal = UrlRefusal(url); !refusal.empty()) {
        Log::Write("Refusing to open " + QuoteText(url) + ": " + refusal);
        return false;
    }
    if (!urlOpener) {
        Log::Write("Cannot open " + QuoteText(url) + ": this front end opens no web addresses");
        return false;
    }
    urlOpener(url);
    return true;
}

} // namespace pandal

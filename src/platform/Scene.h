#pragma once
// A scene: the tree of scene objects under one root, and the walks the loop
// makes over it. Changing the tree during a walk is safe: destroyed objects
// and components stay in memory, flagged, until the end of the frame, and the
// walk lists are rebuilt before the next walk.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"

namespace pandal {

class Component;
class Engine;
class Prefab;
class SceneObject;
class TypeInfo;

class Scene {
public:
    Scene(Engine* engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    Engine* GetEngine() const { return engine; }
    SceneObject& Root() const { return *root; }
    // "A/B/C" from the top of the scene.
    SceneObject* Find(std::string_view path) const;

    // A new active object under parent (the top of the scene when null).
    SceneObject& CreateObject(std::string objectName, SceneObject* parent = nullptr);
    // Adds an object built elsewhere (by the content loader) and brings it to life.
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    // A new instance of a template object under parent (the top when null),
    // alive at once; null, with the faults logged, when it cannot be built.
    SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);

    void Destroy(SceneObject& object);    // at the end of the frame
    void DestroyNow(SceneObject& object); // now: handles read empty at once
    void Destroy(Component& component);
    void DestroyNow(Component& component);

    // Every component of the type, in hierarchy order, hidden objects included.
    std::vector<Component*> FindComponents(const TypeInfo& type) const;
    // The same into the caller's list (cleared first), for callers that ask
    // every frame and keep the list's buffer.
    void FindComponents(const TypeInfo& type, std::vector<Component*>& out) const;

    // ---- Called by the loop.
    void RunPendingStarts();
    void RunFixedStep();
    void RunFrame();
    void RunDeferredDestroys();
    void FlushDestroyed();

    // ---- Bookkeeping for objects and components.
    void QueueStart(Component& component);
    void MarkStructureChanged()
    {
        listsDirty = true;
        ++structureVersion;
    }
    // Moves on whenever an object is shown or hidden or a component enabled or
    // disabled; with the structure's, it tells walkers their last walk still holds.
    void MarkActivityChanged() { ++activityVersion; }
    unsigned long long StructureVersion() const { return structureVersion; }
    unsigned long long ActivityVersion() const { return activityVersion; }
    void Bury(std::unique_ptr<SceneObject> object);
    void Bury(std::unique_ptr<Component> component);

private:
    void RebuildLists();

    Engine* engine;
    std::string name;
    std::unique_ptr<SceneObject> root;
    std::vector<Component*> frameList;
    std::vector<Component*> fixedList;
    bool listsDirty = true;
    // FindComponents answers from here while the tree keeps its shape: systems
    // ask every frame, and a walk of every object each time is what costs.
    struct TypeQuery {
        const TypeInfo* type = nullptr;
        unsigned long long version = 0;
        std::vector<Component*> found;
    };
    mutable std::vector<TypeQuery> typeQueries;
    unsigned long long structureVersion = 1;
    unsigned long long activityVersion = 1;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<SceneObject>> pendingObjectDestroys;
    std::vector<Ref<Component>> pendingComponentDestroys;
    std::vector<std::unique_ptr<SceneObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
};

} // namespace pandal

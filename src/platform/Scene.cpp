/*
 * Runs one scene: holds the object tree under a nameless root, calls into its components and takes
 * objects apart again. Objects enter through Adopt, whichever way they were made, and wake as they
 * join the tree. Destroying tears an object or component down, moves it from the tree to a dead
 * list and marks the structure changed; FlushDestroyed frees the memory later, once the walks that
 * may hold raw pointers are over. That mark also makes the walk lists and the cached type queries
 * rebuild on their next use.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/JsonQuote.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/PrefabTemplate.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"

namespace pandal {

Scene::Scene(Engine* owningEngine, std::string sceneName)
    : engine(owningEngine), name(std::move(sceneName)), root(std::make_unique<SceneObject>(""))
{
    // The root has no parent to wake it, so its scene and activity are set by hand; AddChild
    // passes both on to what is put under it.
    root->scene = this;
    root->activeInHierarchy = true;
}

Scene::~Scene()
{
    // Teardown runs while the whole tree is still in memory, so components can reach one another.
    // The dead lists go last, because teardown may itself bury things.
    root->TearDown();
    root.reset();
    FlushDestroyed();
}

SceneObject* Scene::Find(std::string_view path) const
{
    // The root holds the scene; it is no object of it.
    if (SceneObject::NamesNoChild(path))
        return nullptr;
    return root->FindPath(path);
}

SceneObject& Scene::CreateObject(std::string objectName, SceneObject* parent)
{
    return Adopt(std::make_unique<SceneObject>(std::move(objectName)), parent);
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent)
{
    SceneObject* under = parent ? parent : root.get();
    return under->AddChild(std::move(object));
}

SceneObject* Scene::Instantiate(const Prefab& prefab, SceneObject* parent)
{
    if (!engine) {
        Log::Write("Cannot instantiate prefab " + QuoteText(prefab.id) + ": the scene has no engine");
        return nullptr;
    }
    // The first build that yields a template leaves it on the prefab; later calls clone it instead
    // of building from content again.
    if (prefab.instanceTemplate) {
        std::unique_ptr<SceneObject> copy = prefab.instanceTemplate->Clone();
        copy->instanceOf = prefab.id;
        return &Adopt(std::move(copy), parent);
    }
    std::vector<LoadError> errors;
    std::unique_ptr<SceneObject> object = ContentLoader::BuildPrefab(engine->Assets(), prefab, errors);
    if (!object) {
        for (const LoadError& e : errors)
            Log::Write("Cannot instantiate prefab " + QuoteText(prefab.id) + ": " + e.ToString());
        return nullptr;
    }
    // When Make gives no template, the object just built is used itself and the next call builds
    // again.
    prefab.instanceTemplate = PrefabTemplate::Make(object);
    if (prefab.instanceTemplate)
        object = prefab.instanceTemplate->Clone();
    // Set before Adopt, which can run component code at once.
    object->instanceOf = prefab.id;
    return &Adopt(std::move(object), parent);
}

// ---- Destruction ------------------------------------------------------------

void Scene::Destroy(SceneObject& object) { pendingObjectDestroys.emplace_back(&object); }
void Scene::Destroy(Component& component) { pendingComponentDestroys.emplace_back(&component); }

void Scene::DestroyNow(SceneObject& object)
{
    if (object.destroyed || &object == root.get())
        return;
    // Teardown comes first, while the parent still owns the object. It can change the sibling
    // list, so the position is looked up only afterwards. Children are torn down too, but stay
    // inside the object and are freed with it.
    object.TearDown();
    SceneObject* parent = object.parent;
    if (!parent)
        return;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        // The pointer is moved out before the erase; erasing a slot that still owned the object
        // would free it under a walk that is using it.
        Bury(std::move(*it));
        siblings.erase(it);
    }
}

void Scene::DestroyNow(Component& component)
{
    if (component.destroyed)
        return;
    component.TearDown();
    // Relies on the owner that AddComponent sets, so the component must have been added to an
    // object.
    auto& list = component.owner->components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        Bury(std::move(*it));
        list.erase(it);
    }
}

void Scene::Bury(std::unique_ptr<SceneObject> object)
{
    deadObjects.push_back(std::move(object));
    MarkStructureChanged();
}

void Scene::Bury(std::unique_ptr<Component> component)
{
    deadComponents.push_back(std::move(component));
    MarkStructureChanged();
}

void Scene::RunDeferredDestroys()
{
    // Destroying may ask for more destruction; take the lists as they grow.
    for (size_t i = 0; i < pendingComponentDestroys.size(); ++i)
        if (Component* c = pendingComponentDestroys[i].Get())
            DestroyNow(*c);
    pendingComponentDestroys.clear();
    for (size_t i = 0; i < pendingObjectDestroys.size(); ++i)
        if (SceneObject* o = pendingObjectDestroys[i].Get())
            DestroyNow(*o);
    pendingObjectDestroys.clear();
}

void Scene::FlushDestroyed()
{
    // Components first: a dead object's destructor must not meet a buried component twice.
    deadComponents.clear();
    deadObjects.clear();
}

// ---- Walks ------------------------------------------------------------------

namespace {
// Goes depth first, so an object's components run before those of its children. Hidden and
// disabled ones are listed too: the walks test running themselves, so showing or hiding needs no
// rebuild.
void Collect(const SceneObject& object, std::vector<Component*>& frame, std::vector<Component*>& fixed)
{
    for (const auto& component : object.Components()) {
        const TypeInfo& type = component->GetType();
        if (type.hasFrame)
            frame.push_back(component.get());
        if (type.hasFixedStep)
            fixed.push_back(component.get());
    }
    for (const auto& child : object.Children())
        Collect(*child, frame, fixed);
}
} // namespace

void Scene::RebuildLists()
{
    frameList.clear();
    fixedList.clear();
    Collect(*root, frameList, fixedList);
    listsDirty = false;
}

void Scene::QueueStart(Component& component) { startQueue.emplace_back(&component); }

void Scene::RunPendingStarts()
{
    // A start may enable or create more components; they start in this pass too.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].Get();
        if (!c)
            continue;
        // Cleared before the test, so a component disabled before its turn leaves the queue
        // unstarted and can be queued again later.
        c->startQueued = false;
        if (c->running && !c->started) {
            // Marked first, so being queued again from within OnStart does not start it twice.
            c->started = true;
            c->OnStart();
        }
    }
    startQueue.clear();
}

void Scene::RunFixedStep()
{
    if (listsDirty)
        RebuildLists();
    // Components destroyed during the walk stay in memory until the frame ends,
    // and fail the running test; new ones wait for the next walk.
    const size_t count = fixedList.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = fixedList[i];
        if (c->running && c->started)
            c->OnFixedStep();
    }
}

void Scene::RunFrame()
{
    if (listsDirty)
        RebuildLists();
    const size_t count = frameList.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = frameList[i];
        if (c->running && c->started)
            c->OnFrame();
    }
}

std::vector<Component*> Scene::FindComponents(const TypeInfo& type) const
{
    std::vector<Component*> out;
    FindComponents(type, out);
    return out;
}

void Scene::FindComponents(const TypeInfo& type, std::vector<Component*>& out) const
{
    TypeQuery* query = nullptr;
    for (TypeQuery& q : typeQueries)
        if (q.type == &type)
            query = &q;
    if (!query) {
        // Version 0 matches no structure, since structureVersion starts at 1 and counts up, so a
        // new entry is filled just below.
        typeQueries.push_back({&type, 0, {}});
        query = &typeQueries.back();
    }
    // With the structure at 5 and the entry at 3, the tree is walked once and the entry moves to
    // 5; further calls at 5 reuse the list.
    if (query->version != structureVersion) {
        query->found.clear();
        root->FindComponentsInChildren(type, query->found, true);
        query->version = structureVersion;
    }
    // Destruction flags a component before the tree lets go of it.
    out.clear();
    for (Component* c : query->found)
        if (!c->destroyed)
            out.push_back(c);
}

} // namespace pandal

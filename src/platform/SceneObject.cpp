/*
 * Keeps the object tree and decides which parts of it are alive. An object is active when its own
 * flag and its parent's activity both hold; UpdateActivity pushes each change down the tree and
 * creates, enables or disables components on the way. AddChild and AddComponent link the new part
 * in fully before waking it, and TearDown disables a whole subtree before destroying it. Lifecycle
 * calls can change the lists being walked, so those walks go over snapshots and rely on destroyed
 * parts staying in memory. Placements and searches are worked out from the tree on demand.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/TypeInfo.h"

namespace pandal {

namespace {

// The raw pointers of an owning list at one moment, without a heap allocation
// for the usual handful of entries.
template <class T>
class Snapshot {
public:
    // Up to 8 pointers stay in the inline array; a list of 9 goes to the heap as a whole. begin()
    // picks the buffer from count each time, so no pointer into the object itself is stored.
    explicit Snapshot(const std::vector<std::unique_ptr<T>>& list) : count(list.size())
    {
        T** out = inline_;
        if (count > inlineCapacity) {
            spill.resize(count);
            out = spill.data();
        }
        for (size_t i = 0; i < count; ++i)
            out[i] = list[i].get();
    }
    T* const* begin() const { return count > inlineCapacity ? spill.data() : inline_; }
    T* const* end() const { return begin() + count; }

private:
    static constexpr size_t inlineCapacity = 8;
    size_t count;
    T* inline_[inlineCapacity] = {};
    std::vector<T*> spill;
};

} // namespace


// The type is built and registered on the first call only, and lives until the program ends, so
// the reference stays good.
const TypeInfo& SceneObject::StaticType()
{
    static const TypeInfo& info = [] () -> const TypeInfo& {
        static TypeInfo type("SceneObject", nullptr, TypeInfo::Category::SceneObject);
        TypeRegistry::Register(type);
        return type;
    }();
    return info;
}
const TypeInfo& SceneObject::GetType() const { return StaticType(); }

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject()
{
    // Components go before children so a component's OnDestroy may still look down.
    components.clear();
    children.clear();
}

// ---- Activity -------------------------------------------------------------

void SceneObject::SetActive(bool active)
{
    if (destroyed || activeSelf == active)
        return;
    activeSelf = active;
    // Outside a scene only the flag is kept; AddChild works out the activity when the object joins
    // one.
    if (scene) {
        scene->MarkActivityChanged();
        UpdateActivity(parent ? parent->activeInHierarchy : true);
    }
}

// The early return also skips the subtree, whose activity depends on the outside only through this
// object. For example, an object with its own flag off stays inactive when its parent is shown,
// and nothing below it is visited.
void SceneObject::UpdateActivity(bool parentActive)
{
    bool now = parentActive && activeSelf && !destroyed;
    if (now == activeInHierarchy)
        return;
    activeInHierarchy = now;
    // Walk copies: a lifecycle call may add, or destroy at once, components and
    // children of this object. Added ones come to life by themselves (this
    // object is already marked), destroyed ones stay in memory until the end
    // of the frame and are skipped.
    Snapshot<Component> mine(components);
    if (now) {
        // Two passes, so every component here is created before the first is enabled and may look
        // for its siblings.
        for (Component* component : mine)
            component->Create();
        for (Component* component : mine)
            component->RefreshRunning();
    } else {
        for (Component* component : mine) {
            component->StopContinuations();
            component->RefreshRunning();
        }
    }
    // Taken after the components ran, so children they added are included; those already awake
    // return early from their own update.
    Snapshot<SceneObject> below(children);
    for (SceneObject* child : below)
        if (!child->destroyed)
            child->UpdateActivity(now);
}

void SceneObject::Awaken()
{
    UpdateActivity(parent ? parent->activeInHierarchy : true);
}

void SceneObject::AttachToScene(Scene* newScene)
{
    scene = newScene;
    for (auto& child : children)
        child->AttachToScene(newScene);
}

void SceneObject::TearDown()
{
    if (destroyed)
        return;
    // Disable first, everywhere below, then destroy: OnDestroy may still read siblings.
    bool wasActive = activeInHierarchy;
    if (wasActive)
        UpdateActivity(false);
    // Set before any component is torn down, so a call back into TearDown for this object returns
    // at the top.
    destroyed = true;
    // OnDestroy may destroy other objects at once; walk copies (see UpdateActivity).
    Snapshot<Component> mine(components);
    for (Component* component : mine)
        component->TearDown();
    Snapshot<SceneObject> below(children);
    for (SceneObject* child : below)
        child->TearDown();
    // The handle is given up last, after the components and children have been torn down.
    ReleaseHandle();
}

// ---- Hierarchy ------------------------------------------------------------

SceneObject* SceneObject::FindChild(std::string_view childName) const
{
    // With duplicate names the earliest child that is not destroyed wins.
    for (const auto& child : children)
        if (!child->destroyed && child->name == childName)
            return child.get();
    return nullptr;
}

// Empty and "." parts are skipped, so "A//./B" finds the same object as "A/B". A part with no
// match makes current null, which ends the loop. ".." has no special meaning and is looked up as a
// name.
SceneObject* SceneObject::FindPath(std::string_view path) const
{
    const SceneObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".")
            current = current->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

// Splits the path just as FindPath does; the two must agree on which parts are skipped, or
// Scene::Find could hand out the root.
bool SceneObject::NamesNoChild(std::string_view path)
{
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".")
            return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return true;
}

// An object without a parent adds nothing, so the scene's root is left out: a top object gives
// "A", its child "A/B", as Scene::Find expects.
std::string SceneObject::Path() const
{
    if (!parent)
        return {};
    std::string above = parent->Path();
    return above.empty() ? name : above + "/" + name;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child, bool awaken)
{
    SceneObject& added = *child;
    child->parent = this;
    children.push_back(std::move(child));
    // The scene is set through the whole subtree before anything wakes, so component code can
    // already reach it. With awaken false the subtree stays dormant until Awaken or a later
    // activity change reaches it.
    added.AttachToScene(scene);
    if (scene) {
        scene->MarkStructureChanged();
        if (awaken)
            added.UpdateActivity(activeInHierarchy);
    }
    return added;
}

// ---- Transform ------------------------------------------------------------

Vec2 SceneObject::WorldScale() const
{
    return parent ? parent->WorldScale().Scaled(localScale) : localScale;
}

Vec2 SceneObject::WorldPosition() const
{
    if (!parent)
        return localPosition;
    Vec2 origin, scale;
    parent->WorldPlacement(origin, scale);
    return origin + scale.Scaled(localPosition);
}

void SceneObject::WorldPlacement(Vec2& position, Vec2& scale) const
{
    if (!parent) {
        position = localPosition;
        scale = localScale;
        return;
    }
    parent->WorldPlacement(position, scale);
    // The position must use the parent's scale, before this object's own is multiplied in. With
    // the parent at (10, 0) and scale (2, 2), a local (3, 1) lands at (16, 2).
    position = position + scale.Scaled(localPosition);
    scale = scale.Scaled(localScale);
}

void SceneObject::SetWorldPosition(Vec2 position)
{
    if (!parent) {
        localPosition = position;
        return;
    }
    Vec2 origin, scale;
    parent->WorldPlacement(origin, scale);
    Vec2 offset = position - origin;
    // Undoes WorldPosition: for a target of (16, 2) under a parent at (10, 0) with scale (2, 2),
    // the offset (6, 2) gives (3, 1). On an axis with zero scale no local value could reach the
    // target, so 0 is stored rather than dividing by zero.
    localPosition = {scale.x != 0.0f ? offset.x / scale.x : 0.0f, scale.y != 0.0f ? offset.y / scale.y : 0.0f};
}

// ---- Components -----------------------------------------------------------

Component* SceneObject::AddComponent(std::unique_ptr<Component> component)
{
    Component* added = component.get();
    // Owner and type are set before Create, which may run code that searches this object. If the
    // object is inactive, UpdateActivity creates the component when it is shown.
    added->owner = this;
    added->ownType = &added->GetType();
    components.push_back(std::move(component));
    if (scene) {
        scene->MarkStructureChanged();
        if (activeInHierarchy) {
            added->Create();
            added->RefreshRunning();
        }
    }
    return added;
}

Component* SceneObject::FindComponent(const TypeInfo& type) const
{
    for (const auto& component : components) {
        const TypeInfo& own = component->OwnType();
        // Derived types match as well; comparing addresses first spares the IsA call for an exact
        // match.
        if (!component->destroyed && (&own == &type || own.IsA(type)))
            return component.get();
    }
    return nullptr;
}

Component* SceneObject::FindComponentInChildren(const TypeInfo& type, bool includeHidden) const
{
    // A hidden object ends the search for its whole subtree, since nothing below it can be active.
    if (!includeHidden && !activeInHierarchy)
        return nullptr;
    if (Component* own = FindComponent(type))
        return own;
    for (const auto& child : children)
        if (Component* found = child->FindComponentInChildren(type, includeHidden))
            return found;
    return nullptr;
}

Component* SceneObject::FindComponentInParent(const TypeInfo& type) const
{
    // Starts at this object itself, and hidden objects count too.
    for (const SceneObject* current = this; current; current = current->parent)
        if (Component* found = current->FindComponent(type))
            return found;
    return nullptr;
}

// Appends to out without clearing it, which lets the recursion gather into one list, each object
// before its children.
void SceneObject::FindComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out, bool includeHidden) const
{
    if (!includeHidden && !activeInHierarchy)
        return;
    for (const auto& component : components) {
        const TypeInfo& own = component->OwnType();
        if (!component->destroyed && (&own == &type || own.IsA(type)))
            out.push_back(component.get());
    }
    for (const auto& child : children)
        child->FindComponentsInChildren(type, out, includeHidden);
}

} // namespace pandal

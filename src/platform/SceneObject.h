#pragma once
// A scene object: name, tag, active flag, parent and children, a transform and
// components. The scene owns its objects; objects own their children and
// components. Everyone else holds Ref<SceneObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace pandal {

class Component;
class Scene;
class TypeInfo;

class SceneObject final : public Tracked {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override;

    explicit SceneObject(std::string name = {});
    ~SceneObject() override;

    std::string name;
    std::string tag;
    Vec2 localPosition;
    Vec2 localScale{1.0f, 1.0f};
    // The prefab this object was made from at run time; empty for authored objects.
    std::string instanceOf;

    // ---- Activity
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    // Showing runs create/enable on components that now become active; hiding
    // disables them and drops their timed continuations.
    void SetActive(bool active);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

    // ---- Hierarchy
    SceneObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }
    SceneObject* FindChild(std::string_view name) const;
    // "a/b/c" below this object; "." or "" is this object.
    SceneObject* FindPath(std::string_view path) const;
    // True when FindPath would stay on the object itself: "", "/", ".", "./", ...
    static bool NamesNoChild(std::string_view path);
    std::string Path() const;
    Scene* GetScene() const { return scene; }
    // Moves a child in from elsewhere; it keeps its own active flag. Unless told
    // not to, its components come to life at once if this object is active.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child, bool awaken = true);
    // Brings a dormant subtree (added with awaken = false) to life.
    void Awaken();

    // ---- Transform
    Vec2 WorldPosition() const;
    Vec2 WorldScale() const;
    // Both at once, in one walk up the parents.
    void WorldPlacement(Vec2& position, Vec2& scale) const;
    void SetWorldPosition(Vec2 position);

    // ---- Components
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* AddComponent()
    {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
    }
    Component* FindComponent(const TypeInfo& type) const;
    Component* FindComponentInChildren(const TypeInfo& type, bool includeHidden = false) const;
    Component* FindComponentInParent(const TypeInfo& type) const;
    void FindComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out, bool includeHidden = true) const;
    template <class T>
    T* GetComponent() const { return static_cast<T*>(FindComponent(T::StaticType())); }
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const
    {
        return static_cast<T*>(FindComponentInChildren(T::StaticType(), includeHidden));
    }
    template <class T>
    T* GetComponentInParent() const { return static_cast<T*>(FindComponentInParent(T::StaticType())); }

    bool IsDestroyed() const { return destroyed; }

private:
    friend class Scene;
    friend class Component;
    friend class SaveGame;
    friend class SaveShape;

    void UpdateActivity(bool parentActive);
    void TearDown();
    void AttachToScene(Scene* newScene);

    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyed = false;
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

} // namespace pandal

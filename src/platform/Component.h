#pragma once
// Components: the game's behaviour. The engine calls, in this order:
//   OnCreate      once, when the object is first active;
//   OnEnable      each time it becomes enabled on an active object;
//   OnStart       once, before its first frame or fixed step;
//   OnFixedStep   every fixed step;  OnFrame  every frame;
//   OnTriggerEnter when another body's collider starts to overlap a trigger;
//   OnDisable     when disabled, hidden or destroyed (if it was enabled);
//   OnDestroy     once, when destroyed (if it was created).
// A type that does not override OnFrame/OnFixedStep costs the loop nothing.
#include <functional>
#include <string>

#include "platform/FieldType.h"
#include "platform/Handle.h"

namespace pandal {

class Collider2D;
class Engine;
class Scene;
class SceneObject;

class Component : public Tracked {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override;

    Component();
    ~Component() override;

    // ---- Lifecycle, called by the engine only.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnTriggerEnter(Collider2D& other) { (void)other; }
    virtual void OnDestroy() {}

    SceneObject& Owner() const { return *owner; }
    // GetType(), read once when the component joins an object: walks over many
    // components compare it without a call each.
    const TypeInfo& OwnType() const { return ownType ? *ownType : GetType(); }
    Scene* GetScene() const;
    // The running engine; null for a component on an object outside any scene.
    Engine* GetEngine() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    // Enabled, created, not destroyed and on an active object: the engine calls it.
    bool IsActiveAndEnabled() const { return running; }
    bool IsStarted() const { return started; }

    // ---- Timed continuations: they belong to this component. They are dropped
    // when it is destroyed or its object is hidden, never run after that.
    void After(float seconds, std::function<void()> then);
    void AtEndOfFrame(std::function<void()> then);
    // One a saved game can carry: after the time, OnContinuation(name, value) runs.
    void After(float seconds, const char* name, double value = 0.0);
    // The app goes to the background (a hidden page, a minimised or closing window).
    virtual void OnAppBackground() {}
    virtual void OnContinuation(const std::string& name, double value)
    {
        (void)name;
        (void)value;
    }
    void StopContinuations();
    unsigned ContinuationEpoch() const { return continuationEpoch; }

    // The one log line for an authored reference or list a rule needs and
    // does not have: "TYPE on PATH: FIELD is not set" (or the given problem).
    void LogFieldFault(const char* field, const char* problem = "is not set") const;

    // ---- Saved games: what the fields cannot hold (a story's state), written
    // and read after every field is in place; false with why refuses the save.
    // Anything but an object is refused with the component unchanged: a story
    // presenter's reading ahead on the title calls it so to have its code ready.
    virtual void SaveExtra(Json& out) const { (void)out; }
    virtual bool LoadExtra(const Json& in, std::string& why)
    {
        (void)in;
        (void)why;
        return true;
    }
    // On a scene built ahead of its load, not alive: readies what a load will
    // want (a story read) and changes nothing a load or a save sees. A part a
    // call, called again (the next frame) while it answers false.
    virtual bool PrepareAhead(Engine& engine)
    {
        (void)engine;
        return true;
    }

    // Where it was authored (file and JSON path), for the content checker's faults.
    std::string sourceFile;
    std::string sourcePath;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class SaveGame;

    void Create();
    void RefreshRunning();
    void TearDown();

    SceneObject* owner = nullptr;
    const TypeInfo* ownType = nullptr;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool startQueued = false;
    bool running = false;
    bool destroyed = false;
    unsigned continuationEpoch = 0;
};

} // namespace pandal

#include "platform/SceneObject.h"

namespace pandal {
template <class T>
T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeHidden) const { return owner->GetComponentInChildren<T>(includeHidden); }
template <class T>
T* Component::GetComponentInParent() const { return owner->GetComponentInParent<T>(); }
} // namespace pandal

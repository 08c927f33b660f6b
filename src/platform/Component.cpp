/*
 * Moves a component between running and stopped, and hands its timed work to the engine.
 * RefreshRunning compares the flags and the owner's activity with the running flag, and calls
 * OnEnable or OnDisable only when the two differ; SetEnabled ends in it. Once TearDown has set the
 * destroyed flag, SetEnabled and Create do nothing and new continuations are dropped with a log
 * line.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/TypeInfo.h"

namespace pandal {

const TypeInfo& Component::StaticType()
{
    static const TypeInfo& info = [] () -> const TypeInfo& {
        static TypeInfo type("Component", nullptr, TypeInfo::Category::Component);
        TypeRegistry::Register(type);
        return type;
    }();
    return info;
}
const TypeInfo& Component::GetType() const { return StaticType(); }

Component::Component() = default;
Component::~Component() = default;

Scene* Component::GetScene() const { return owner ? owner->GetScene() : nullptr; }

Engine* Component::GetEngine() const
{
    Scene* scene = GetScene();
    return scene ? scene->GetEngine() : nullptr;
}

void Component::SetEnabled(bool value)
{
    if (destroyed || enabled == value)
        return;
    enabled = value;
    if (Scene* scene = GetScene())
        scene->MarkActivityChanged();
    RefreshRunning();
}

void Component::Create()
{
    if (created || destroyed)
        return;
    created = true;
    OnCreate();
}

void Component::RefreshRunning()
{
    bool should = created && enabled && !destroyed && owner && owner->IsActiveInHierarchy();
    if (should == running)
        return;
    running = should;
    if (running) {
        if (!started && !startQueued)
            if (Scene* scene = GetScene()) {
                // Set before queueing, so that stopping and running again while the start still
                // waits does not queue it twice.
                startQueued = true;
                scene->QueueStart(*this);
            }
        OnEnable();
    } else {
        OnDisable();
    }
}

void Component::TearDown()
{
    if (destroyed)
        return;
    if (running) {
        // Cleared before the call, so a Disable() made inside OnDisable finds nothing to change in
        // RefreshRunning and does not call OnDisable again.
        running = false;
        OnDisable();
    }
    // Set before OnDestroy, so a continuation asked for in there is dropped and the component can
    // no longer be enabled.
    destroyed = true;
    if (created)
        OnDestroy();
    StopContinuations();
    ReleaseHandle();
}

void Component::After(float seconds, std::function<void()> then)
{
    Engine* engine = GetEngine();
    if (!engine || destroyed) {
        Log::Write(GetType().Name() + ": continuation dropped: component is not in a running scene");
        return;
    }
    engine->Schedule(*this, Time::Now() + static_cast<double>(seconds), std::move(then), false);
}

void Component::AtEndOfFrame(std::function<void()> then)
{
    Engine* engine = GetEngine();
    if (!engine || destroyed) {
        Log::Write(GetType().Name() + ": continuation dropped: component is not in a running scene");
        return;
    }
    engine->Schedule(*this, 0.0, std::move(then), true);
}

void Component::After(float seconds, const char* name, double value)
{
    Engine* engine = GetEngine();
    if (!engine || destroyed) {
        Log::Write(GetType().Name() + ": continuation dropped: component is not in a running scene");
        return;
    }
    engine->ScheduleResumable(*this, Time::Now() + static_cast<double>(seconds), name, value);
}

// Takes nothing out of the engine's queue here; only this component's number moves on.
void Component::StopContinuations() { ++continuationEpoch; }

} // namespace pandal

namespace pandal {

// Works without an owner too, with a placeholder in place of the path.
void Component::LogFieldFault(const char* field, const char* problem) const
{
    const std::string where = owner ? owner->Path() : std::string("(no object)");
    Log::Write(GetType().Name() + " on " + where + ": " + field + " " + problem);
}

} // namespace pandal

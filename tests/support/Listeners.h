#pragma once
// Wiring a game event to an operation from code, as a scene file would.
#include <memory>
#include <string_view>

#include "core/TGameEvent.h"
#include "core/TGameEventListener.h"
#include "platform/SceneObject.h"

namespace pandal::test {

// A listener on `object` whose response calls target.operation; registered at once when the object is active.
inline TGameEventListener& AddListener(SceneObject& object, TGameEvent& event, Tracked& target,
                                       std::string_view operation)
{
    auto listener = std::make_unique<TGameEventListener>();
    listener->gameEvent = &event;
    listener->response.AddCall(target, operation);
    return *static_cast<TGameEventListener*>(object.AddComponent(std::move(listener)));
}

} // namespace pandal::test

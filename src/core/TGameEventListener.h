#pragma once
// Ties one game event to a response list while the listener is enabled.
#include "platform/Component.h"
#include "platform/ResponseList.h"

namespace pandal {

class TGameEvent;

class TGameEventListener final : public Component {
    PANDAL_TYPE(TGameEventListener)

    Ref<TGameEvent> gameEvent;
    ResponseList response;

    void OnEnable() override;
    void OnDisable() override;
    void OnEventRaised();
};

} // namespace pandal

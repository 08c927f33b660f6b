#pragma once
// One speaker head of the mentor and video-call presenters; they show its
// marker while its speaker talks.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class NPCHolderVC final : public Component {
    PANDAL_TYPE(NPCHolderVC)

    Ref<SceneObject> talkingMarker;

    void SetTalking(bool talking);
};

} // namespace pandal

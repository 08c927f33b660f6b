#pragma once
// The avatar's footsteps: the looping source sounds while the body moves and
// stops the frame it halts. Read from the body, so whatever stops the walk
// (the stick let go, a wall, a conversation) stops the steps too.
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"

namespace pandal {

class Footsteps final : public Component {
    PANDAL_TYPE(Footsteps)

    Ref<Rigidbody2D> rb;
    Ref<AudioSource> footstepsSource;

    void OnFrame() override;
    void OnDisable() override;

private:
    bool walking = false;
    bool faultLogged = false;
};

} // namespace pandal

/*
 * Compares the body's velocity with the remembered walking flag and turns a change between the two
 * into one Play or Stop call.
 */
#include "world/Footsteps.h"

namespace pandal {

PANDAL_REGISTER(Footsteps, Component)
{
    type.State("walking", &Footsteps::walking);

    type.Field("rb", &Footsteps::rb).Field("footstepsSource", &Footsteps::footstepsSource);
}

void Footsteps::OnFrame()
{
    Rigidbody2D* body = rb.Get();
    AudioSource* source = footstepsSource.Get();
    if (!body || !source) {
        if (!faultLogged)
            LogFieldFault(body ? "footstepsSource" : "rb");
        faultLogged = true;
        return;
    }
    const bool moving = body->velocity.x != 0.0f || body->velocity.y != 0.0f;
    if (moving == walking)
        return;
    walking = moving;
    if (moving)
        source->Play();
    else
        source->Stop();
}

void Footsteps::OnDisable()
{
    if (walking)
        if (AudioSource* source = footstepsSource.Get())
            source->Stop();
    // Cleared so that a body still moving when frames resume counts as a fresh start and gets its
    // Play call.
    walking = false;
}

} // namespace pandal

/*
 * Drives the avatar from the joystick on the fixed step. Each step reduces the stick to a heading,
 * writes that back to the stick, and hands it to the body as velocity and to the animation as
 * facing. Without a stick the step ends early and leaves the body's velocity as it was.
 */
#include "world/PlayerMovement.h"

#include "platform/Log.h"
#include "platform/NumberFormat.h"

namespace pandal {

PANDAL_REGISTER(PlayerMovement, Component)
{
    type.Field("rb", &PlayerMovement::rb)
        .Field("moveSpeed", &PlayerMovement::moveSpeed).Range(0, 1000)
        .Field("animationObject", &PlayerMovement::animationObject)
        .Field("joystickScript", &PlayerMovement::joystickScript)
        .Field("cameraObject", &PlayerMovement::cameraObject)
        .Operation("SetSpeed", &PlayerMovement::SetSpeed)
        .Operation("CameraResize", &PlayerMovement::CameraResize);
}

float PlayerMovement::Snap(float value, float size)
{
    if (value > 0.0f)
        return size;
    if (value < 0.0f)
        return -size;
    return 0.0f;
}

void PlayerMovement::OnStart()
{
    rb = GetComponent<Rigidbody2D>();
    if (!rb)
        LogFieldFault("rb", "has no Rigidbody2D on its object");
    Log::Write(FormatNumber(moveSpeed));
}

void PlayerMovement::OnFixedStep()
{
    Joystick* stick = joystickScript.Get();
    if (!stick) {
        if (!joystickFaultLogged)
            LogFieldFault("joystickScript");
        joystickFaultLogged = true;
        return;
    }
    // With moveSpeed 2, a stick at (0.3, -0.8) gives the heading (1, -0.577) and the velocity (2,
    // -1.154); how far the stick is pushed does not matter.
    const Vec2 heading{Snap(stick->input.x, 1.0f), Snap(stick->input.y, verticalStep)};
    // Reading the snapped value back on a later step is harmless, since Snap looks only at the
    // sign.
    stick->SetInput(heading);
    if (Rigidbody2D* body = rb.Get())
        body->SetVelocity(heading * moveSpeed);
    if (PlayerAnimation* animation = animationObject.Get())
        animation->SetDirection(heading);
}

void PlayerMovement::SetSpeed(float value)
{
    (void)value;
    // moveSpeed stays unchanged, so walking resumes at the old speed.
    if (Rigidbody2D* body = rb.Get())
        body->SetVelocity({});
    else
        LogFieldFault("rb");
}

void PlayerMovement::CameraResize()
{
    Log::Write("Starting to move");
    if (Camera* camera = cameraObject.Get())
        camera->orthographicSize -= 0.2f;
    else
        LogFieldFault("cameraObject");
}

} // namespace pandal

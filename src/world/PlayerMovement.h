#pragma once
// The avatar's walk: every fixed step the joystick's input is snapped to one
// of eight headings, the body moves by it and the facing follows. Sideways
// moves at full speed, up and down at 0.577 of it, so the map's slant reads
// right.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Joystick.h"
#include "platform/world/Camera.h"
#include "world/PlayerAnimation.h"

namespace pandal {

class PlayerMovement final : public Component {
    PANDAL_TYPE(PlayerMovement)

    static constexpr float verticalStep = 0.577f;

    Ref<Rigidbody2D> rb;
    float moveSpeed = 1.0f;
    Ref<PlayerAnimation> animationObject;
    Ref<Joystick> joystickScript;
    Ref<Camera> cameraObject;

    void OnStart() override;
    void OnFixedStep() override;

    // Stops the body; the argument is not used. The next fixed step sets the velocity again.
    void SetSpeed(float value);
    // Zooms the camera in a little, without a limit of its own.
    void CameraResize();

    // One axis of the stick snapped to its sign: `size` above 0, -`size` below, 0 at 0.
    static float Snap(float value, float size);

private:
    bool joystickFaultLogged = false;
};

} // namespace pandal

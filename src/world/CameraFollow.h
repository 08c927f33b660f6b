#pragma once
// Keeps the avatar in sight of a zoomed-in camera: while the avatar walks and
// comes within `edgeMargin` (a share of the half view) of an edge, the camera
// slides just enough to hold it inside. Zoomed out to `followBelowSize` or
// farther the whole map is in view and the camera stays put, so a free look
// around (a drag of the map) lasts until the avatar walks again.
// `CentreOnTarget` brings the view back to the avatar (a button).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

class Camera;

class CameraFollow final : public Component {
    PANDAL_TYPE(CameraFollow)

    Ref<SceneObject> target;
    float edgeMargin = 0.3f;
    float followBelowSize = 4.5f;
    float targetHeight = 0.0f; // how far the target is drawn above its position, in world units

    void OnStart() override;
    void OnFrame() override;

    void CentreOnTarget();

private:
    Camera* View();

    Vec2 lastTargetPosition;
    bool faultLogged = false;
};

} // namespace pandal

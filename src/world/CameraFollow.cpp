/*
 * Holds the camera by clamping its centre to a box around the target. View returns the camera only
 * when target is set too, so OnFrame and CentreOnTarget can use both without further tests.
 * OnStart stores the target's position, which gives OnFrame something to compare movement with.
 */
#include "world/CameraFollow.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/world/Camera.h"

namespace pandal {

PANDAL_REGISTER(CameraFollow, Component)
{
    type.State("lastTargetPosition", &CameraFollow::lastTargetPosition);

    type.Field("target", &CameraFollow::target)
        .Field("edgeMargin", &CameraFollow::edgeMargin).Range(0, 0.9)
        .Field("followBelowSize", &CameraFollow::followBelowSize).Positive(1e4)
        .Field("targetHeight", &CameraFollow::targetHeight).Range(0, 100)
        .Operation("CentreOnTarget", &CameraFollow::CentreOnTarget);
}

Camera* CameraFollow::View()
{
    Camera* camera = GetComponent<Camera>();
    if ((!camera || !target) && !faultLogged)
        LogFieldFault(camera ? "target" : "Camera", camera ? "is not set" : "is not on its object");
    faultLogged = !camera || !target;
    return target ? camera : nullptr;
}

void CameraFollow::OnStart()
{
    if (SceneObject* avatar = target.Get())
        lastTargetPosition = avatar->WorldPosition();
}

void CameraFollow::OnFrame()
{
    Camera* camera = View();
    if (!camera)
        return;
    const Vec2 at = target->WorldPosition();
    const bool walked = !(at == lastTargetPosition);
    // Stored before the zoom test, so steps taken while zoomed out do not count as walking once
    // the view is zoomed in.
    lastTargetPosition = at;
    if (!walked || !(camera->orthographicSize < followBelowSize))
        return;
    const Vec2 half = camera->HalfExtents(camera->ScreenSize());
    const Vec2 room{half.x * (1.0f - edgeMargin), half.y * (1.0f - edgeMargin)};
    const Vec2 centre = camera->Position();
    // The target stands on its position: its head, targetHeight above, stays in the room too.
    const float low = at.y + targetHeight - room.y, high = at.y + room.y;
    // With the target at x 10 and room.x 3, a centre at 5 moves to 7. A targetHeight above twice
    // room.y puts low over high, which std::clamp does not allow, so the figure's middle is
    // centred instead.
    const Vec2 held{std::clamp(centre.x, at.x - room.x, at.x + room.x),
                    low <= high ? std::clamp(centre.y, low, high) : at.y + targetHeight * 0.5f};
    if (!(held == centre))
        camera->Owner().SetWorldPosition(held);
}

void CameraFollow::CentreOnTarget()
{
    if (Camera* camera = View())
        camera->Owner().SetWorldPosition(target->WorldPosition());
}

} // namespace pandal

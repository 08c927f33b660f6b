/*
 * Pans and zooms by changing the main camera, which is looked up anew for each use. OnFrame notes
 * the world point under a fresh press, then reads two touches as a pinch and a held pointer as a
 * drag. Its size changes go through zoom, which clamps them, while FullZoomIn and FUllZoomOut set
 * a limit outright. A covered map ends the frame right after the clamp.
 */
#include "world/PanZoom.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/PointerRouter.h"
#include "platform/world/Camera.h"
#include "platform/world/WorldSystem.h"

namespace pandal {

PANDAL_REGISTER(PanZoom, Component)
{
    type.State("touchStart", &PanZoom::touchStart);

    type.Field("zoomOutMin", &PanZoom::zoomOutMin).Positive(1e4)
        .Field("zoomOutMax", &PanZoom::zoomOutMax).Positive(1e4)
        .Operation("FullZoomIn", &PanZoom::FullZoomIn)
        .Operation("FUllZoomOut", &PanZoom::FUllZoomOut);
}

namespace {

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A camera drawn after the main one that clears the screen hides the map (the
// jigsaw's view does): fingers there are working on what it shows.
bool MapCovered(const Engine& engine, const Camera& main)
{
    const WorldSystem* world = engine.GetSystem<WorldSystem>();
    if (!world)
        return false;
    std::vector<Camera*> cameras;
    world->CamerasInDrawOrder(cameras);
    // Turns true after main's own turn in the loop, so main clearing the screen does not count. If
    // main is not in the list, the answer is false.
    bool behind = false;
    for (const Camera* camera : cameras) {
        if (behind && camera->clearBackground)
            return true;
        behind = behind || camera == &main;
    }
    return false;
}

} // namespace

Camera* PanZoom::MainCamera()
{
    Camera* camera = Camera::Main(GetEngine());
    if (!camera && !cameraFaultLogged)
        LogFieldFault("main camera", "is not in the scene");
    cameraFaultLogged = !camera;
    return camera;
}

void PanZoom::OnFrame()
{
    Engine* engine = GetEngine();
    InputSystem* input = engine ? engine->GetSystem<InputSystem>() : nullptr;
    Camera* camera = MainCamera();
    if (!input || !camera)
        return;

    // Taken before the covered test, so a press is recorded even on frames that skip the drag.
    if (input->PointerPressed())
        touchStart = camera->ScreenToWorldPoint(input->PointerPosition());

    if (MapCovered(*engine, *camera)) {
        zoom(*camera, 0.0f);
        return;
    }
    if (input->TouchCount() == 2) {
        const Touch& a = input->GetTouch(0);
        const Touch& b = input->GetTouch(1);
        // Subtracting the deltas gives the fingers' previous positions. Growing from 100 to 150
        // apart yields an increment of 0.5, which takes a size of 4 to 3.5.
        const float before = Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = Distance(a.position, b.position);
        zoom(*camera, (now - before) * 0.01f);
    } else if (input->PointerHeld()) {
        // With a mouse alone there is no first touch: the mouse pointer stands in,
        // so a drag across a button leaves the map still on the desktop too.
        const int pointerId = input->TouchCount() > 0 ? input->GetTouch(0).fingerId : kMousePointerId;
        Log::Write(std::to_string(pointerId));
        const PointerRouter* router = engine->GetSystem<PointerRouter>();
        if (!router || !(router->IsPointerOverUI(pointerId) || router->IsPointerPressedOnUI(pointerId))) {
            const Vec2 current = camera->ScreenToWorldPoint(input->PointerPosition());
            SceneObject& view = camera->Owner();
            // Puts the pressed world point back under the pointer: pressed at x 3 and now over 5,
            // the view moves by -2. That is why touchStart need not change during a drag.
            view.SetWorldPosition(view.WorldPosition() + (touchStart - current));
        }
    }

    zoom(*camera, input->GetAxis("Mouse ScrollWheel"));
}

void PanZoom::zoom(Camera& camera, float increment)
{
    float size = camera.orthographicSize - increment;
    if (size < zoomOutMin)
        size = zoomOutMin;
    // Tested last, so the upper limit wins if zoomOutMin is the larger of the two.
    if (size > zoomOutMax)
        size = zoomOutMax;
    camera.orthographicSize = size;
}

void PanZoom::FullZoomIn()
{
    if (Camera* camera = MainCamera())
        camera->orthographicSize = zoomOutMin;
    Log::Write("Zooming In");
}

void PanZoom::FUllZoomOut()
{
    if (Camera* camera = MainCamera())
        camera->orthographicSize = zoomOutMax;
    Log::Write("Zooming out");
}

} // namespace pandal

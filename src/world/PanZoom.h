#pragma once
// The free camera of the festival days, on the scene's main camera: one
// finger (or the mouse) drags the map unless it is over the UI or went down
// on it (the joystick's finger past its rim), two fingers
// pinch, the wheel zooms, and the size is held in [zoomOutMin, zoomOutMax]
// every frame, whoever changed it. Zoom is the orthographic size: smaller is
// closer. While a view drawn over the map hides it (the jigsaw), only the
// size is held.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

class Camera;

class PanZoom final : public Component {
    PANDAL_TYPE(PanZoom)

    float zoomOutMin = 1.0f;
    float zoomOutMax = 8.0f;

    void OnFrame() override;

    void FullZoomIn();
    void FUllZoomOut();

private:
    Camera* MainCamera();
    void zoom(Camera& camera, float increment);

    // The world point under the pointer when it went down.
    Vec2 touchStart;
    bool cameraFaultLogged = false;
};

} // namespace pandal

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/world/Camera.h"
#include "support/DriverScene.h"
#include "world/PanZoom.h"

namespace pandal::test {
namespace {

// The venue's main camera at the origin, size 5 on the 1920x1080 screen (108
// pixels a unit), with a button in the bottom-left corner.
struct CameraScene : DriverScene {
    SceneObject& view = scene.CreateObject("Main Camera");
    Camera* camera = view.AddComponent<Camera>();
    PanZoom* panZoom = view.AddComponent<PanZoom>();

    CameraScene()
    {
        view.tag = Camera::mainTag;
        camera->orthographicSize = 5.0f;
        Element("ZoomIn", {0, 0, 300, 200});
    }
    void Mouse(InputEvent event)
    {
        engine.GetSystem<InputSystem>()->Queue(event);
        Frames(1);
    }
};

constexpr float pixelsPerUnit = 1080.0f / 10.0f;

TEST(PanZoomTest, EveryFrameHoldsTheSizeInRange)
{
    CameraScene s;
    s.camera->orthographicSize = 12.0f;
    s.Frames(1);
    EXPECT_EQ(s.camera->orthographicSize, 8.0f);
    s.camera->orthographicSize = 0.5f;
    s.Frames(1);
    EXPECT_EQ(s.camera->orthographicSize, 1.0f);

    s.panZoom->Disable();
    s.camera->orthographicSize = 12.0f;
    s.Frames(3);
    EXPECT_EQ(s.camera->orthographicSize, 12.0f) << "a disabled control does nothing";
}

TEST(PanZoomTest, WheelZoomsATenthANotchClamped)
{
    struct Case {
        float notches;
        float size;
    };
    const std::vector<Case> cases = {{1, 4.9f}, {-5, 5.5f}, {100, 1.0f}, {-100, 8.0f}};
    for (const Case& c : cases) {
        CameraScene s;
        s.Run("wheel " + std::to_string(c.notches) + " 960 540");
        EXPECT_NEAR(s.camera->orthographicSize, c.size, 1e-5f) << c.notches << " notches";
    }
}

TEST(PanZoomTest, TwoFingersPinchThreeDrag)
{
    CameraScene s;
    // Apart from 300 to 350 pixels in one frame: half a unit closer.
    s.Run("touches 1 810 540 785 540 1110 540 1135 540");
    EXPECT_NEAR(s.camera->orthographicSize, 4.5f, 1e-5f);
    EXPECT_EQ(s.view.localPosition, (Vec2{0, 0})) << "a pinch does not pan";
    s.Run("touches 2 760 540 800 540 1160 540 1120 540");
    EXPECT_NEAR(s.camera->orthographicSize, 5.3f, 1e-5f) << "together by 80 pixels: farther";

    // With three fingers the first one drags the map and nothing zooms.
    CameraScene t;
    t.Run("touches 2 960 540 1068 540 700 700 600 700 1200 700 1300 700");
    EXPECT_EQ(t.camera->orthographicSize, 5.0f);
    EXPECT_NEAR(t.view.localPosition.x, -1.0f, 1e-5f);
    EXPECT_NEAR(t.view.localPosition.y, 0.0f, 1e-5f);
}

TEST(PanZoomTest, AfterAPinchTheStayingFingerDragsFromWhereItWentDown)
{
    CameraScene s;
    InputSystem& input = *s.engine.GetSystem<InputSystem>();
    const Vec2 a{960 + 108, 540}; // world (1, 0) when it goes down
    input.Queue(InputEvent::Down(0, a));
    input.Queue(InputEvent::Down(1, {810, 540}));
    s.Frames(1);
    input.Queue(InputEvent::Move(1, {760, 540})); // 50 pixels apart: size 4.5
    s.Frames(1);
    input.Queue(InputEvent::Up(1, {760, 540}));
    s.Frames(1);
    EXPECT_NEAR(s.camera->orthographicSize, 4.5f, 1e-5f);
    EXPECT_EQ(s.view.localPosition, (Vec2{0, 0}));
    s.Frames(1);
    // The old point comes under the finger at once: 1 - 108 pixels at size 4.5.
    EXPECT_NEAR(s.view.localPosition.x, 1.0f - 108.0f * 9.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(s.camera->ScreenToWorldPoint(a).x, 1.0f, 1e-5f);
}

TEST(PanZoomTest, DragMovesTheMapWithTheFingerUnlessOverTheUi)
{
    CameraScene s;
    s.Run("drag 960 540 1176 432 4");
    // The world point under the finger stays under it: the camera moves the other way.
    EXPECT_NEAR(s.view.localPosition.x, -216.0f / pixelsPerUnit, 1e-4f);
    EXPECT_NEAR(s.view.localPosition.y, 108.0f / pixelsPerUnit, 1e-4f);
    EXPECT_EQ(Log::Lines(), std::vector<std::string>(5, "0")) << "the first touch's finger id, each frame it is held";

    const Vec2 before = s.view.localPosition;
    s.Run("drag 50 50 250 150 4");
    EXPECT_EQ(s.view.localPosition, before) << "a drag over a button";

    // The mouse alone: its own pointer decides whether it is over the UI.
    s.Mouse(InputEvent::Down(kMousePointerId, {100, 100}));
    s.Mouse(InputEvent::Move(kMousePointerId, {200, 100}));
    s.Mouse(InputEvent::Up(kMousePointerId, {200, 100}));
    EXPECT_EQ(s.view.localPosition, before) << "a mouse drag over a button";
    s.Mouse(InputEvent::Down(kMousePointerId, {960, 540}));
    s.Mouse(InputEvent::Move(kMousePointerId, {1068, 540}));
    s.Mouse(InputEvent::Up(kMousePointerId, {1068, 540}));
    EXPECT_NEAR(s.view.localPosition.x, before.x - 1.0f, 1e-4f);
    EXPECT_EQ(s.LogCount("-1"), 4) << "the mouse pointer's id, the two frames each mouse drag is held";
}

TEST(PanZoomTest, FullZoomButtonsSetTheEndsExactly)
{
    CameraScene s;
    s.panZoom->zoomOutMin = 1.5f;
    s.panZoom->zoomOutMax = 6.25f;
    s.Run("call \"Main Camera:PanZoom.FullZoomIn\"");
    EXPECT_EQ(s.camera->orthographicSize, 1.5f);
    s.Run("call \"Main Camera:PanZoom.FUllZoomOut\"");
    EXPECT_EQ(s.camera->orthographicSize, 6.25f);
    EXPECT_EQ(s.LogCount("Zooming In"), 1);
    EXPECT_EQ(s.LogCount("Zooming out"), 1);
}

} // namespace
} // namespace pandal::test

/*
 * Checks how an orthographic camera converts between screen pixels and world units, and how the
 * main camera and the draw order are chosen. The first test sends a table of points through both
 * directions, then through the short form that takes its screen size from the UI system. The
 * second makes three cameras and switches them off and on step by step, so each expectation there
 * rests on the state left by the steps before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/Camera.h"
#include "platform/world/WorldSystem.h"

namespace pandal {
namespace {

// Screen points are pixels from the bottom-left corner. The size is half the visible height, so
// world y runs from -7 to 3 on both screens and the width follows the screen's shape. For the
// quarter case, 480 of 1920 is halfway from the centre to the left edge, giving 3 - 2.5 * 16/9,
// and 810 of 1080 is 2.5 units above -2, giving 0.5.
struct ScreenCase {
    const char* name;
    Vec2 screenSize;
    Vec2 screenPoint;
    Vec2 worldPoint; // camera at (3, -2), orthographic size 5
};

// Landscape 16:9 is 17.78 units wide for a size of 5; the phone's 19.5:9 is wider.
const ScreenCase screenCases[] = {
    {"centre 1920x1080", {1920, 1080}, {960, 540}, {3, -2}},
    {"bottom-left 1920x1080", {1920, 1080}, {0, 0}, {3 - 5 * 16.0f / 9.0f, -7}},
    {"top-right 1920x1080", {1920, 1080}, {1920, 1080}, {3 + 5 * 16.0f / 9.0f, 3}},
    {"quarter 1920x1080", {1920, 1080}, {480, 810}, {3 - 2.5f * 16.0f / 9.0f, 0.5f}},
    {"centre 2532x1170", {2532, 1170}, {1266, 585}, {3, -2}},
    {"bottom-left 2532x1170", {2532, 1170}, {0, 0}, {3 - 5 * 2532.0f / 1170.0f, -7}},
    {"top-right 2532x1170", {2532, 1170}, {2532, 1170}, {3 + 5 * 2532.0f / 1170.0f, 3}},
};

TEST(Camera, ScreenAndWorldPointsMapBothWaysAtEachScreenSize)
{
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& object = scene.CreateObject("Camera");
    object.localPosition = {3, -2};
    auto* camera = object.AddComponent<Camera>();
    camera->orthographicSize = 5;
    for (const ScreenCase& c : screenCases) {
        SCOPED_TRACE(c.name);
        Vec2 world = camera->ScreenToWorldPoint(c.screenPoint, c.screenSize);
        EXPECT_NEAR(world.x, c.worldPoint.x, 1e-4);
        EXPECT_NEAR(world.y, c.worldPoint.y, 1e-4);
        Vec2 screen = camera->WorldToScreenPoint(c.worldPoint, c.screenSize);
        // The tolerance is wider than for world points because a unit spans many pixels: 1080 / 10
        // = 108, so an error of 1e-4 units is already about 1e-2 pixels.
        EXPECT_NEAR(screen.x, c.screenPoint.x, 1e-2);
        EXPECT_NEAR(screen.y, c.screenPoint.y, 1e-2);
        // The screen size the front end gives the UI is the one the short forms use.
        engine.GetSystem<UiSystem>()->SetScreenSize(c.screenSize);
        Vec2 viaSystem = camera->ScreenToWorldPoint(c.screenPoint);
        EXPECT_NEAR(viaSystem.x, c.worldPoint.x, 1e-4);
        EXPECT_NEAR(viaSystem.y, c.worldPoint.y, 1e-4);
    }
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraAndDrawOrderFollowsDepth)
{
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    // Creation order counts here, since it is the order in which the tagged cameras queue to be
    // the main one.
    auto make = [&](const char* name, const char* tag, int depth) {
        SceneObject& object = scene.CreateObject(name);
        object.tag = tag;
        auto* camera = object.AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    };
    Camera* overlay = make("Overlay", "", 5);
    Camera* first = make("First", "MainCamera", 0);
    Camera* second = make("Second", "MainCamera", -1);

    // The untagged overlay is passed over although it was made first, and the lower depth of the
    // second camera gives it no precedence.
    EXPECT_EQ(Camera::Main(&engine), first);
    first->Disable();
    EXPECT_EQ(Camera::Main(&engine), second);
    // Hiding the owner takes the camera out of the running even though the component itself was
    // not disabled.
    second->Owner().Hide();
    EXPECT_EQ(Camera::Main(&engine), nullptr);
    // The second camera comes back before the first is enabled, which is what puts it ahead in the
    // queue.
    second->Owner().Show();
    first->Enable();
    EXPECT_EQ(Camera::Main(&engine), second) << "re-enabled cameras queue behind";

    std::vector<Camera*> order;
    engine.GetSystem<WorldSystem>()->CamerasInDrawOrder(order);
    // Depths ascend as -1, 0, 5, whatever the tag or the place in the queue.
    EXPECT_EQ(order, (std::vector<Camera*>{second, first, overlay}));

    // The camera goes with its owner at once, so neither `second` nor its entry in `order` may be
    // dereferenced after this.
    scene.DestroyNow(second->Owner());
    EXPECT_EQ(Camera::Main(&engine), first);
    EXPECT_EQ(Camera::Main(nullptr), nullptr);
}

} // namespace
} // namespace pandal

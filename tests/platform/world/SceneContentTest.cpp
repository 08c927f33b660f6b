/*
 * Loads a scene from fixture files and steps the engine, to show that values set in the file reach
 * the camera, sprite and physics components and that these work together in play. Content is
 * loaded before the scene, whose sprite is then found as an asset by its id.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/world/Camera.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal {
namespace {

// The world's components as a scene file sets them, then one second of play.
TEST(WorldScene, LoadsFromSceneJsonAndPlays)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent("tests/platform/world/fixtures", errors));
    // The load stops the test on failure, because everything below dereferences what the scene
    // should contain.
    ASSERT_TRUE(engine.LoadSceneNow("walk", errors)) << (errors.empty() ? "" : errors[0].ToString());
    Scene& scene = *engine.CurrentScene();

    Camera* camera = Camera::Main(&engine);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->orthographicSize, 4.0f);
    EXPECT_EQ(camera->Position(), (Vec2{1, 2}));

    SceneObject* avatar = scene.Find("Avatar");
    auto* renderer = avatar->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->id, "tiny-bottom-right");
    EXPECT_TRUE(renderer->flipX);
    // A colour channel written as hex 99 is 153 of 255, or 0.6.
    EXPECT_NEAR(renderer->color.r, 0x99 / 255.0f, 1e-6);

    // Stepping by the fixed time rather than the clock makes the stopping point repeatable. The
    // avatar ends at x = 2.0, half a unit short of the wall's left side, which is the reach of its
    // own collider.
    for (int i = 0; i < 50; ++i)
        engine.Step(Time::FixedDeltaTime());
    // The wall is 1 unit wide once scaled: its left side is at 2.5.
    EXPECT_NEAR(avatar->WorldPosition().x, 2.0f, 1e-3);
    auto* zone = scene.Find("Zone")->GetComponent<BoxCollider2D>();
    // Fetched by the base type, so the test does not depend on which collider shape the avatar
    // has.
    auto* feet = avatar->GetComponent<Collider2D>();
    EXPECT_TRUE(engine.GetSystem<PhysicsSystem>()->AreTouching(*zone, *feet));
}

} // namespace
} // namespace pandal

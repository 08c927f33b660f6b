/*
 * Runs bodies with a set velocity against walls in a real engine and checks where they end up. The
 * first test goes through a table of single moves; the other two cover a collider on a child
 * object, a start inside a wall, and bodies added or removed while the scene runs. Each engine
 * step is given exactly the fixed time step, so that physics advances with the loop count.
 * Expected positions are centres: a wall's near face less half the body's size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pandal {
namespace {

enum class Shape { Box, Circle };

struct MoveCase {
    const char* name;
    RigidbodyType2D bodyType;
    Shape bodyShape; // unit box or circle of radius 0.5, starting at (0, 0)
    Shape wallShape;
    Vec2 wallPosition;
    Vec2 wallSize; // boxes; circles take radius wallSize.x / 2
    bool wallIsTrigger;
    Vec2 velocity;
    float seconds;
    Vec2 expected;
};

// A wall at 3 with width 1 has its near face at 2.5, so a body of half size 0.5 stops at 2. The
// thin wall gives 3 - 0.025 - 0.5 = 2.475; at speed 200 a single step covers far more than its
// 0.05 thickness, so checking only the end position of a step would miss it. In "passes beside"
// the wall's lower edge and the body's upper edge are both at y = 0.5, and touching edges do not
// block. With NAN in x alone, y stays put too.
const MoveCase moveCases[] = {
    {"box stops at a box", RigidbodyType2D::Dynamic, Shape::Box, Shape::Box, {3, 0}, {1, 1}, false, {5, 0}, 1, {2, 0}},
    {"circle stops at a box", RigidbodyType2D::Dynamic, Shape::Circle, Shape::Box, {3, 0}, {1, 1}, false, {5, 0}, 1, {2, 0}},
    {"box stops at a circle", RigidbodyType2D::Dynamic, Shape::Box, Shape::Circle, {3, 0}, {1, 1}, false, {5, 0}, 1, {2, 0}},
    {"circle stops at a circle", RigidbodyType2D::Dynamic, Shape::Circle, Shape::Circle, {0, -3}, {1, 1}, false, {0, -5}, 1, {0, -2}},
    {"leftwards", RigidbodyType2D::Dynamic, Shape::Box, Shape::Box, {-3, 0}, {1, 4}, false, {-5, 0}, 1, {-2, 0}},
    {"slides along a wall", RigidbodyType2D::Dynamic, Shape::Box, Shape::Box, {3, 0}, {1, 20}, false, {5, 2}, 1, {2, 2}},
    {"thin wall at speed", RigidbodyType2D::Dynamic, Shape::Box, Shape::Box, {3, 0}, {0.05f, 4}, false, {200, 0}, 0.2f, {2.475f, 0}},
    {"passes beside", RigidbodyType2D::Dynamic, Shape::Box, Shape::Box, {3, 1}, {1, 1}, false, {5, 0}, 1, {5, 0}},
    {"trigger stops nothing", RigidbodyType2D::Dynamic, Shape::Box, Shape::Box, {3, 0}, {1, 1}, true, {5, 0}, 1, {5, 0}},
    {"kinematic goes through", RigidbodyType2D::Kinematic, Shape::Box, Shape::Box, {3, 0}, {1, 1}, false, {5, 0}, 1, {5, 0}},
    {"static stays", RigidbodyType2D::Static, Shape::Box, Shape::Box, {3, 0}, {1, 1}, false, {5, 0}, 1, {0, 0}},
    {"no number stays", RigidbodyType2D::Dynamic, Shape::Box, Shape::Box, {3, 0}, {1, 1}, false, {NAN, 1}, 1, {0, 0}},
};

void AddShape(SceneObject& object, Shape shape, Vec2 size, bool trigger)
{
    if (shape == Shape::Box) {
        auto* box = object.AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
    } else {
        auto* circle = object.AddComponent<CircleCollider2D>();
        // Size is a full width here, so {1, 1} gives a circle that reaches as far along the axes
        // as the unit box. The y part is not used.
        circle->radius = size.x * 0.5f;
        circle->isTrigger = trigger;
    }
}

TEST(Rigidbody2D, MovesByVelocityEachFixedStepAndSolidCollidersStopIt)
{
    Log::SetEcho(false);
    for (const MoveCase& c : moveCases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, as the check of the log at the end compares all of its lines.
        Log::Clear();
        Engine engine;
        Scene& scene = engine.NewEmptyScene();
        SceneObject& wall = scene.CreateObject("Wall");
        wall.localPosition = c.wallPosition;
        AddShape(wall, c.wallShape, c.wallSize, c.wallIsTrigger);
        SceneObject& avatar = scene.CreateObject("Avatar");
        AddShape(avatar, c.bodyShape, {1, 1}, false);
        auto* body = avatar.AddComponent<Rigidbody2D>();
        body->bodyType = c.bodyType;
        body->velocity = c.velocity;

        // Adding 0.5 rounds to the nearest count. Without it, a quotient that comes out just below
        // a whole number would lose a step, and the body would end short of its expected place.
        const int steps = static_cast<int>(c.seconds / Time::FixedDeltaTime() + 0.5f);
        for (int i = 0; i < steps; ++i)
            engine.Step(Time::FixedDeltaTime());
        EXPECT_NEAR(avatar.WorldPosition().x, c.expected.x, 1e-3);
        EXPECT_NEAR(avatar.WorldPosition().y, c.expected.y, 1e-3);
        if (std::isnan(c.velocity.x)) {
            // One line in total, though the body was stepped many times: the fault is reported
            // once, not on each step.
            EXPECT_EQ(Log::Lines(), std::vector<std::string>{"Rigidbody2D on Avatar: velocity is not a finite number"});
        }
    }
}

TEST(Rigidbody2D, ColliderOnAChildMovesWithTheBodyAndABodyInsideAWallWalksOut)
{
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& wall = scene.CreateObject("Wall");
    wall.localPosition = {0, 0};
    // Centred on the origin, the wall reaches from -1 to 1 on both axes. The child collider starts
    // at x from 0.25 to 0.75, fully inside it.
    wall.AddComponent<BoxCollider2D>()->size = {2, 2};

    SceneObject& avatar = scene.CreateObject("Avatar");
    avatar.localPosition = {0.5f, 0};
    auto* body = avatar.AddComponent<Rigidbody2D>();
    SceneObject& feet = scene.CreateObject("Feet", &avatar);
    feet.localPosition = {0, -0.25f};
    feet.AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};

    // Placed overlapping the wall: the body is not held by it and leaves.
    body->velocity = {5, 0};
    for (int i = 0; i < 50; ++i)
        engine.Step(Time::FixedDeltaTime());
    // 0.5 + 5 = 5.5, the full distance of one second: the wall has not slowed the body at all on
    // its way out.
    EXPECT_NEAR(avatar.WorldPosition().x, 5.5f, 1e-3);

    // Walking back, the child collider meets the wall's right side at x = 1.
    body->velocity = {-5, 0};
    for (int i = 0; i < 50; ++i)
        engine.Step(Time::FixedDeltaTime());
    // The wall's side at 1 plus half the collider's width, 0.25. Unhindered, the body would be
    // back at 0.5.
    EXPECT_NEAR(feet.WorldPosition().x, 1.25f, 1e-3);
    // The hit also clears the velocity along x, so the body does not keep pushing; to move on, it
    // has to be given a new one.
    EXPECT_EQ(body->velocity.x, 0.0f);
    EXPECT_NEAR(feet.WorldPosition().y, -0.25f, 1e-6);
}

// Which body a collider moves with is looked for up its parents: a body that
// comes, or goes, after the collider was switched on counts from the next step.
TEST(Rigidbody2D, ABodyAddedOrRemovedAboveAColliderCountsFromTheNextStep)
{
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& wall = scene.CreateObject("Wall");
    wall.localPosition = {3, 0};
    wall.AddComponent<BoxCollider2D>()->size = {1, 1};
    SceneObject& avatar = scene.CreateObject("Avatar");
    SceneObject& feet = scene.CreateObject("Feet", &avatar);
    feet.AddComponent<BoxCollider2D>()->size = {1, 1};
    // These steps let the collider take part in physics with no body above it, so the body added
    // next comes to one already in use.
    for (int i = 0; i < 5; ++i)
        engine.Step(Time::FixedDeltaTime());

    // Now the feet are the body's: the wall holds them, and the body with them.
    auto* body = avatar.AddComponent<Rigidbody2D>();
    body->velocity = {5, 0};
    for (int i = 0; i < 50; ++i)
        engine.Step(Time::FixedDeltaTime());
    // The wall's left face at 2.5 less half the width of the feet. The avatar has no collider of
    // its own, so it stops here only because its child does.
    EXPECT_NEAR(avatar.WorldPosition().x, 2.0f, 1e-3);

    // A body on the feet's own object instead: the wall now holds that one.
    scene.DestroyNow(*body);
    auto* own = feet.AddComponent<Rigidbody2D>();
    own->velocity = {0, 5};
    // Puts the wall straight above the feet, now at (2, 0). Its lower face is at 2.5, so they
    // should stop at y = 2 rather than travel on to 5.
    wall.localPosition = {2, 3};
    for (int i = 0; i < 50; ++i)
        engine.Step(Time::FixedDeltaTime());
    EXPECT_NEAR(feet.WorldPosition().y, 2.0f, 1e-3);
    // The feet's own body moves the feet alone; the parent stays where the earlier body left it.
    EXPECT_NEAR(avatar.WorldPosition().x, 2.0f, 1e-3);
}

} // namespace
} // namespace pandal

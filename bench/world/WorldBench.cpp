// The 2D world's per-step and per-frame costs:
//   PhysicsStep   one fixed step of a city map: an avatar walking among static
//                 walls and character trigger areas (arguments: walls, triggers);
//   DrawOrder     sorting the world's sprites for drawing, in sorting groups;
//   PointQuery    the topmost collider under a pointer, over a jigsaw's pieces.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/world/DrawOrder.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal::bench {

// Calls the physics system directly instead of stepping the engine, so scripts, layout and other
// systems stay out of the figure. The avatar's position steers it, which keeps it among the
// characters for any number of iterations.
static void PhysicsStep(benchmark::State& state)
{
    Log::SetEcho(false);
    const int walls = static_cast<int>(state.range(0));
    const int triggers = static_cast<int>(state.range(1));
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    for (int i = 0; i < walls; ++i) {
        SceneObject& wall = scene.CreateObject("Wall");
        // Rows of 20 walls, 3 apart both ways, starting above the characters. Wall 23 is in column
        // 3 of row 1, at (9, 4.5).
        wall.localPosition = {static_cast<float>(i % 20) * 3.0f, static_cast<float>(i / 20) * 3.0f + 1.5f};
        wall.AddComponent<BoxCollider2D>()->size = {1.0f, 0.5f};
    }
    for (int i = 0; i < triggers; ++i) {
        SceneObject& character = scene.CreateObject("Character");
        // Areas of radius 0.6 at a spacing of 2 leave 0.8 between them. The avatar is 0.6 across
        // and fits in the gap, so it leaves one area before it enters the next.
        character.localPosition = {static_cast<float>(i) * 2.0f, 0.0f};
        auto* area = character.AddComponent<CircleCollider2D>();
        area->radius = 0.6f;
        area->isTrigger = true;
    }
    SceneObject& avatar = scene.CreateObject("Avatar");
    avatar.AddComponent<CircleCollider2D>()->radius = 0.3f;
    auto* body = avatar.AddComponent<Rigidbody2D>();
    PhysicsSystem& physics = *engine.GetSystem<PhysicsSystem>();
    float direction = 1.0f;
    for (auto _ : state) {
        // Walks to and fro across the row of characters, entering and leaving their areas.
        if (avatar.localPosition.x > 40.0f)
            direction = -1.0f;
        if (avatar.localPosition.x < 0.0f)
            direction = 1.0f;
        // Set anew before each step, so a collision or other change in the last one cannot slow
        // the walk. Unhindered, a step moves the avatar 0.1 sideways and about 0.0115 up. It
        // passes y = 1 after some 87 steps and is then put back to 0.
        body->velocity = {5.0f * direction, 0.577f};
        physics.Simulate(0.02f);
        if (avatar.localPosition.y > 1.0f)
            avatar.localPosition.y = 0.0f;
    }
}
// The avatar turns at x = 40, so characters beyond that are never reached and only add to the
// number of colliders in the scene.
BENCHMARK(PhysicsStep)->Args({200, 30})->Args({1000, 100});

// Times the building of the whole draw list again and again for a scene that does not change
// between builds.
static void DrawOrderBuild(benchmark::State& state)
{
    Log::SetEcho(false);
    const int sprites = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject* group = nullptr;
    for (int i = 0; i < sprites; ++i) {
        // Starts a new group at every twentieth sprite. Index 0 also passes the test, so a group
        // exists before the first sprite needs a parent.
        if (i % 20 == 0) {
            group = &scene.CreateObject("Group");
            group->AddComponent<SortingGroup>()->sortingOrder = (i * 7) % 13;
        }
        auto* renderer = scene.CreateObject("Sprite", group).AddComponent<SpriteRenderer>();
        // The multiplication scatters the orders so that the sort has real work: sprites 0 to 3
        // get 0, 14, 11 and 8. They repeat after 17 sprites, so a group of 20 also holds equal
        // orders.
        renderer->sortingOrder = (i * 31) % 17;
    }
    DrawOrder order;
    for (auto _ : state) {
        order.Build(scene);
        benchmark::DoNotOptimize(order.Renderers().data());
    }
}
BENCHMARK(DrawOrderBuild)->Arg(2000);

// Asks for the collider at one fixed point in a heap of overlapping pieces, where many candidates
// have to be compared.
static void PointQuery(benchmark::State& state)
{
    Log::SetEcho(false);
    const int pieces = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    for (int i = 0; i < pieces; ++i) {
        SceneObject& piece = scene.CreateObject("Piece");
        // Pieces are 2 wide but only 0.5 apart. With 20 of them, centres span x 0 to 2 and y 0 to
        // 1.5, so the queried point (1, 1) is inside or on the edge of every box centred on its
        // piece.
        piece.localPosition = {static_cast<float>(i % 5) * 0.5f, static_cast<float>(i / 5) * 0.5f};
        piece.AddComponent<BoxCollider2D>()->size = {2.0f, 2.0f};
        // Each piece has an order of its own, so no two groups tie for the top.
        piece.AddComponent<SortingGroup>()->sortingOrder = i;
        scene.CreateObject("Picture", &piece).AddComponent<SpriteRenderer>();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics2D::RaycastPoint(&engine, {1.0f, 1.0f}));
}
BENCHMARK(PointQuery)->Arg(20);

} // namespace pandal::bench

// The avatar's and the jigsaw's costs, one engine step (one fixed step and one
// frame) each:
//   AvatarWalk    the avatar steered across a row of depth zones among solid
//                 colliders (arguments: zones, colliders);
//   JigsawDrag    a ten-piece jigsaw with one piece held under a moving finger.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"
#include "puzzles/DragAndDrop_.h"
#include "puzzles/piecesScript.h"
#include "world/MiddorCollider.h"
#include "world/PlayerAnimation.h"
#include "world/PlayerMovement.h"

namespace pandal::bench {

// Sets up a joystick, a camera, a row of trigger zones, solid walls and a player, then times whole
// engine steps while the stick input is overwritten before each one. The position reached in one
// step decides the steering of the next, so the avatar patrols the row by itself however many
// iterations the benchmark runs.
static void AvatarWalk(benchmark::State& state)
{
    Log::SetEcho(false);
    const int zones = static_cast<int>(state.range(0));
    const int colliders = static_cast<int>(state.range(1));
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    SceneObject& stickObject = scene.CreateObject("Joystick", &canvas);
    stickObject.AddComponent<RectTransform>()->sizeDelta = {300, 300};
    auto* stick = stickObject.AddComponent<Joystick>();
    SceneObject& view = scene.CreateObject("Main Camera");
    view.tag = Camera::mainTag;
    view.AddComponent<Camera>();
    for (int i = 0; i < zones; ++i) {
        SceneObject& zone = scene.CreateObject("Zone " + std::to_string(i));
        // Zones are 1.2 apart but 1.0 wide, so a gap of 0.2 lies between neighbours. The avatar's
        // box is 0.3 wide, so it reaches into the next zone before it has left the last one and
        // overlaps two for a moment.
        zone.localPosition = {static_cast<float>(i) * 1.2f, 0.0f};
        auto* box = zone.AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {1.0f, 3.0f};
        // Orders run from 0 to 4 and start over, so two neighbouring zones differ: zone 4 has
        // order 4, zone 5 has order 0.
        zone.AddComponent<MiddorCollider>()->sortingOrderNo = i % 5;
    }
    for (int i = 0; i < colliders; ++i) {
        SceneObject& wall = scene.CreateObject("Wall");
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        // Walls come in pairs that share an x, one above the row and one below. Wall 2 stands at
        // (0.6, 4.5) and wall 3 at (0.6, -5.5). The nearest centres are 2.5 from the axis, which
        // leaves the avatar's path along the row free.
        wall.localPosition = {static_cast<float>(i / 2) * 0.6f, side * (2.5f + static_cast<float>(i % 4))};
        wall.AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    }
    SceneObject& avatar = scene.CreateObject("Player");
    avatar.AddComponent<Rigidbody2D>();
    avatar.AddComponent<BoxCollider2D>()->size = {0.3f, 0.16f};
    avatar.AddComponent<SpriteRenderer>();
    auto* animator = avatar.AddComponent<Animator>();
    auto* facing = avatar.AddComponent<PlayerAnimation>();
    for (const auto* names : {&facing->staticDirections, &facing->walkDirectios})
        animator->states.insert(animator->states.end(), names->begin(), names->end());
    // One default clip entry for each state name keeps the two lists equally long.
    animator->clips.resize(animator->states.size());
    auto* movement = avatar.AddComponent<PlayerMovement>();
    movement->moveSpeed = 5.0f;
    movement->animationObject = facing;
    movement->joystickScript = stick;

    const float dt = Time::FixedDeltaTime();
    // The turning point follows the number of zones: 50 zones give 60, just past the last one at
    // 58.8.
    const float end = static_cast<float>(zones) * 1.2f;
    float direction = 1.0f;
    // One step before the loop keeps the work of the very first step out of the timing.
    engine.Step(dt);
    for (auto _ : state) {
        // To and fro along the row, a little off the straight line, entering and leaving every zone.
        if (avatar.localPosition.x > end)
            direction = -1.0f;
        // Between the two limits neither test holds and the old direction stays, so the avatar
        // turns only at the ends.
        if (avatar.localPosition.x < 0.0f)
            direction = 1.0f;
        // The vertical part pushes down above y = 0.5 and up otherwise, so the avatar weaves about
        // that height instead of drifting off the row.
        stick->input = {0.7f * direction, avatar.localPosition.y > 0.5f ? -0.3f : 0.3f};
        engine.Step(dt);
        // Emptied in each iteration so that messages from the steps do not pile up over a long
        // run.
        Log::Clear();
    }
}
BENCHMARK(AvatarWalk)->Args({50, 200})->Unit(benchmark::kMicrosecond);

// Builds ten pieces under one root, presses a finger on one of them and times the steps in which
// that finger moves. The press happens before the loop, so the measured steps contain the dragging
// but not the picking.
static void JigsawDrag(benchmark::State& state)
{
    Log::SetEcho(false);
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& root = scene.CreateObject("Jigsaw");
    // The camera must be created before the pieces: it becomes the root's child 0, and the lookup
    // of the first piece below relies on child 1.
    SceneObject& view = scene.CreateObject("JigsawCamera", &root);
    view.localPosition = {0, -8};
    auto* camera = view.AddComponent<Camera>();
    camera->orthographicSize = 15.0f;
    auto* jigsaw = root.AddComponent<DragAndDrop_>();
    jigsaw->jigsawCamera = camera;
    for (int i = 0; i < 10; ++i) {
        SceneObject& piece = scene.CreateObject("Piece", &root);
        piece.tag = DragAndDrop_::pieceTag;
        // Two rows of five. The spacing equals the box size, so pieces touch without overlapping
        // and a point inside one hits no other. Piece 7 is in column 2 of row 1, at (0, -8).
        piece.localPosition = {-6.4f + 3.2f * static_cast<float>(i % 5), static_cast<float>(i / 5) * -8.0f};
        piece.AddComponent<BoxCollider2D>()->size = {3.2f, 8.0f};
        piece.AddComponent<SortingGroup>();
        piece.AddComponent<SpriteRenderer>();
        piece.AddComponent<piecesScript>();
    }
    InputSystem& input = *engine.GetSystem<InputSystem>();
    const float dt = Time::FixedDeltaTime();
    // The piece's position is read after this step, so whatever the first step does to the pieces
    // is already in it.
    engine.Step(dt);
    // Picks the first tray piece and keeps it under a finger going round in the tray.
    const Vec2 slot = camera->WorldToScreenPoint(root.Children()[1]->WorldPosition());
    input.Queue(InputEvent::Down(0, slot));
    engine.Step(dt);
    // Without a held piece the loop would time an idle scene and still report a plausible figure,
    // so the benchmark ends with an error instead.
    if (!jigsaw->SelectedPiece) {
        state.SkipWithError("no piece was picked");
        return;
    }
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.05f;
        // The same pointer id as in the press keeps this one continuous drag. The finger circles
        // at 120 pixels round the point it pressed, one turn in about 126 iterations, so its
        // position changes in every step.
        input.Queue(InputEvent::Move(0, slot + Vec2{std::cos(angle), std::sin(angle)} * 120.0f));
        engine.Step(dt);
        Log::Clear();
    }
}
BENCHMARK(JigsawDrag)->Unit(benchmark::kMicrosecond);

} // namespace pandal::bench

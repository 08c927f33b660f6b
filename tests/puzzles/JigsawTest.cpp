/*
 * Plays the jigsaw through simulated input and checks the piece scripts, the drag handler and the
 * countdown. JigsawScene builds ten pieces and a camera, runs a frame so that the pieces lie in
 * their tray, and then turns world points into screen points for drags and taps. A drop near a
 * piece's solved place snaps it and triggers a check of the whole puzzle; a drop elsewhere sends
 * it back. RaiseCounter listens to the events, so a test can tell one raise from several.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/TGameEvent.h"
#include "platform/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"
#include "puzzles/DragAndDrop_.h"
#include "puzzles/JigsawTimer.h"
#include "puzzles/piecesScript.h"
#include "support/DriverScene.h"
#include "support/Listeners.h"

namespace pandal::test {

// Counts the raises of the event it listens to.
class RaiseCounter : public Component {
    PANDAL_TYPE(RaiseCounter)
    int count = 0;
    // Called through the registered name, not directly: AddListener is given the string "Count",
    // which must match the registration below.
    void Count() { ++count; }
};
PANDAL_REGISTER(RaiseCounter, Component) { type.Operation("Count", &RaiseCounter::Count); }

namespace {

constexpr Color white{};

// Ten pieces of a picture solved in two rows of five, 2 apart, above the
// tray. The jigsaw's camera sits at (0, -8) with size 16 on a 2048x1024
// screen: 32 pixels a unit, so screen and world points convert exactly.
struct JigsawScene : DriverScene {
    // Members are initialised in the order declared, after the DriverScene base that supplies the
    // scene. Root must therefore stay above view and jigsaw, and view above camera.
    TGameEvent solved;
    SceneObject& root = scene.CreateObject("Jigsaw");
    SceneObject& view = scene.CreateObject("JigsawCamera", &root);
    Camera* camera = view.AddComponent<Camera>();
    DragAndDrop_* jigsaw = root.AddComponent<DragAndDrop_>();
    std::vector<piecesScript*> pieces;
    RaiseCounter* solvedCount = nullptr;

    // At size 2 the pieces just touch in the solved picture. A larger size makes neighbours
    // overlap in the tray, where they lie 4 apart.
    explicit JigsawScene(float pieceSize = 2.0f)
    {
        view.localPosition = {0, -8};
        camera->orthographicSize = 16.0f;
        jigsaw->jigsawCamera = camera;
        jigsaw->jigsawCorrectEvent = &solved;
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = scene.CreateObject("Piece" + std::to_string(i), &root);
            o.tag = "Puzzle";
            // The remainder gives the column and the quotient the row: piece 7 is column 2, row 1,
            // and so is placed at (0, 2).
            o.localPosition = {-4.0f + 2.0f * static_cast<float>(i % 5), 2.0f * static_cast<float>(i / 5)};
            o.AddComponent<BoxCollider2D>()->size = {pieceSize, pieceSize};
            o.AddComponent<SortingGroup>();
            // The picture sits on a child, which Tint() looks up by the name "Art".
            scene.CreateObject("Art", &o).AddComponent<SpriteRenderer>();
            pieces.push_back(o.AddComponent<piecesScript>());
        }
        SceneObject& counter = scene.CreateObject("Counter");
        solvedCount = counter.AddComponent<RaiseCounter>();
        AddListener(counter, solved, *solvedCount, "Count");
        // The screen size must be set before any input, because ScreenPoint assumes it. The frame
        // after it lets the scripts start, which moves the pieces from their solved places to the
        // tray.
        Run("screen 2048 1024");
        Frames(1);
    }

    // The view is 64 by 32 units around (0, -8), so its lower left corner is (-32, -24). The
    // camera's centre maps to pixel (1024, 512), and the first tray slot, (-18, -20), to (448,
    // 128).
    static Vec2 ScreenPoint(Vec2 world) { return {(world.x + 32.0f) * 32.0f, (world.y + 8.0f + 16.0f) * 32.0f}; }
    static std::string Screen(Vec2 world)
    {
        const Vec2 p = ScreenPoint(world);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // Grabs the piece at its present centre, so the target given is where its centre ends up
    // before any snap.
    void DragTo(int piece, Vec2 world)
    {
        Run("drag " + Screen(Piece(piece).WorldPosition()) + " " + Screen(world) + " 4");
    }
    void TapAt(Vec2 world) { Run("tap-at " + Screen(world)); }
    SceneObject& Piece(int i) { return pieces[static_cast<std::size_t>(i)]->Owner(); }
    int Order(int i) { return Piece(i).GetComponent<SortingGroup>()->sortingOrder; }
    Color Tint(int i) { return Piece(i).FindChild("Art")->GetComponent<SpriteRenderer>()->color; }
    // A piece can be picked as long as its collider is enabled; placing it switches the collider
    // off.
    bool Pickable(int i) { return Piece(i).GetComponent<BoxCollider2D>()->IsEnabled(); }
};

TEST(JigsawTest, PiecesLieInTheTrayAndKeepTheirSolvedPlaces)
{
    JigsawScene s;
    ASSERT_EQ(s.jigsaw->puzzlePieces.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.jigsaw->puzzlePieces[static_cast<std::size_t>(i)].Get(), s.pieces[static_cast<std::size_t>(i)]);
        EXPECT_EQ(s.Piece(i).localPosition, (Vec2{-18.0f + 4.0f * static_cast<float>(i), -20.0f}));
        EXPECT_EQ(s.pieces[static_cast<std::size_t>(i)]->startPosition, s.Piece(i).localPosition);
        // The solved place is where the scene put the piece before the tray layout moved it, so it
        // has to be recorded before that move.
        EXPECT_EQ(s.pieces[static_cast<std::size_t>(i)]->RightPosition,
                  (Vec2{-4.0f + 2.0f * static_cast<float>(i % 5), 2.0f * static_cast<float>(i / 5)}));
    }
    // The root lays the tray out before its pieces start, so each logs its slot.
    EXPECT_EQ(s.LogCount("(-18, -20, 0)"), 1);
    EXPECT_EQ(s.LogCount("(18, -20, 0)"), 1);
}

TEST(JigsawTest, LetGoCloseItSnapsFartherItGoesBack)
{
    JigsawScene s;
    const Vec2 place = s.pieces[3]->RightPosition;
    // This drop and the one below bracket the snap distance: 0.5 away must miss and 0.4 must
    // catch.
    s.DragTo(3, place + Vec2{0, 0.5f});
    s.Frames(1);
    // Slot 3 of the tray: -18 + 4 * 3 = -6.
    EXPECT_EQ(s.Piece(3).localPosition, (Vec2{-6, -20})) << "0.5 away: back to its tray slot";
    EXPECT_FALSE(s.pieces[3]->InRightPosition);
    EXPECT_FALSE(s.pieces[3]->Selected);
    EXPECT_FALSE(s.jigsaw->SelectedPiece);

    s.DragTo(3, place + Vec2{0.4f, 0});
    s.Frames(1);
    // The piece lands exactly on its place, not 0.4 beside it where it was dropped.
    EXPECT_EQ(s.Piece(3).WorldPosition(), place);
    EXPECT_TRUE(s.pieces[3]->InRightPosition);
    EXPECT_EQ(s.Order(3), 0);
    EXPECT_EQ(s.Tint(3), (Color{0x99 / 255.0f, 1.0f, 0x99 / 255.0f, 1.0f}));
    EXPECT_FALSE(s.Pickable(3));
    // Only the successful drop runs the check, and with nine pieces still out it raises nothing.
    EXPECT_EQ(s.LogCount("Checking pieces"), 1);
    EXPECT_EQ(s.solvedCount->count, 0);

    // Held on its very place it does not snap until let go.
    InputSystem& input = *s.engine.GetSystem<InputSystem>();
    // Both points are taken before the press, since the piece's own position changes as it is
    // dragged.
    const Vec2 from = s.Piece(4).WorldPosition(), to = s.pieces[4]->RightPosition;
    // The events are queued one by one because the drag command also lets go, and this part has to
    // look at the piece while it is still held.
    input.Queue(InputEvent::Down(0, JigsawScene::ScreenPoint(from)));
    s.Frames(1);
    input.Queue(InputEvent::Move(0, JigsawScene::ScreenPoint(to)));
    s.Frames(3);
    EXPECT_EQ(s.Piece(4).WorldPosition(), to);
    EXPECT_FALSE(s.pieces[4]->InRightPosition);
    input.Queue(InputEvent::Up(0, JigsawScene::ScreenPoint(to)));
    s.Frames(2);
    EXPECT_TRUE(s.pieces[4]->InRightPosition);
}

TEST(JigsawTest, PressesOnPlacedPiecesOtherThingsAndEmptySpacePickNothing)
{
    JigsawScene s;
    s.DragTo(0, s.pieces[0]->RightPosition);
    s.Frames(1);
    SceneObject& post = s.scene.CreateObject("Post", &s.root);
    post.localPosition = {10, 5};
    post.AddComponent<BoxCollider2D>();
    const int oil = s.jigsaw->OIL;
    // Three ways to miss: a placed piece with its collider off, a collider without the "Puzzle"
    // tag, and a spot with nothing on it.
    for (Vec2 at : {s.pieces[0]->RightPosition, Vec2{10, 5}, Vec2{20, 5}}) {
        s.Run("touches 2 " + JigsawScene::Screen(at) + " " + JigsawScene::Screen(at + Vec2{3, 3}));
        EXPECT_FALSE(s.jigsaw->SelectedPiece);
        // Each pick raises OIL, so an unchanged value shows that nothing was picked even for a
        // moment.
        EXPECT_EQ(s.jigsaw->OIL, oil);
    }
    EXPECT_EQ(s.Piece(0).WorldPosition(), s.pieces[0]->RightPosition);
    EXPECT_EQ(post.localPosition, (Vec2{10, 5}));
}

TEST(JigsawTest, EachPickDrawsAboveEveryEarlierOneAndOverlapsGiveTheTopmost)
{
    JigsawScene s(5.0f); // neighbours in the tray overlap by 1
    // Slot 1 is centred at x = -14, which only piece 1 covers: piece 0 ends at -15.5 and piece 2
    // begins at -12.5.
    const Vec2 slot1 = s.Piece(1).WorldPosition();
    s.TapAt(slot1);
    EXPECT_EQ(s.Order(1), 1);
    s.TapAt(slot1);
    EXPECT_EQ(s.Order(1), 2);
    // x = -12 lies inside piece 1, which ends at -11.5, and piece 2, which begins at -12.5.
    const Vec2 between = slot1 + Vec2{2, 0}; // covered by pieces 1 and 2
    s.TapAt(between);
    EXPECT_EQ(s.Order(1), 3) << "piece 1 is drawn above piece 2";
    s.TapAt(s.Piece(2).WorldPosition() + Vec2{1, 0});
    EXPECT_EQ(s.Order(2), 4);
    s.TapAt(between);
    EXPECT_EQ(s.Order(2), 5) << "now piece 2 is on top";
    EXPECT_EQ(s.Order(1), 3);
    // It started at 1 and each of the five taps took the current value and moved it on by one.
    EXPECT_EQ(s.jigsaw->OIL, 6);
}

TEST(JigsawTest, LastSnapRaisesCompletionOnceAndResetPuttsPiecesBack)
{
    // Seeded before the scene is built, so every draw below is the same on each run.
    Random::Seed(7);
    JigsawScene s;
    for (int i = 0; i < 10; ++i) {
        // The offset is about 0.22 long, well inside the snap distance.
        s.DragTo(i, s.pieces[static_cast<std::size_t>(i)]->RightPosition + Vec2{0.1f, -0.2f});
        s.Frames(1);
        EXPECT_EQ(s.solvedCount->count, i == 9 ? 1 : 0) << "after piece " << i;
    }
    EXPECT_EQ(s.LogCount("Checking pieces"), 10);
    // Extra frames would show a completion that is raised again while the puzzle stays solved.
    s.Frames(5);
    EXPECT_EQ(s.solvedCount->count, 1);

    // Many seeded draws reach both ends of the tray, -10 and 29, and every whole step between.
    std::set<float> xs;
    for (int draw = 0; draw < 400; ++draw) {
        s.Run("call Jigsaw/Piece2:piecesScript.ResetPostion");
        xs.insert(s.Piece(2).localPosition.x);
        EXPECT_EQ(s.Piece(2).localPosition.y, -20.0f);
    }
    std::set<float> tray;
    for (int x = -10; x <= 29; ++x)
        tray.insert(static_cast<float>(x));
    // Comparing whole sets catches a value never drawn, one outside the range and one between
    // whole steps. There are 40 values, so 400 draws give each about ten chances.
    EXPECT_EQ(xs, tray);
    for (int i = 0; i < 10; ++i)
        s.Run("call Jigsaw/Piece" + std::to_string(i) + ":piecesScript.ResetPostion");
    s.Frames(1);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.Piece(i).localPosition, s.pieces[static_cast<std::size_t>(i)]->startPosition);
        EXPECT_FALSE(s.pieces[static_cast<std::size_t>(i)]->InRightPosition);
        EXPECT_EQ(s.Order(i), 5);
        EXPECT_EQ(s.Tint(i), white);
        EXPECT_TRUE(s.Pickable(i));
    }
    s.TapAt(s.Piece(6).WorldPosition());
    // The ten drags used orders 1 to 10. Resetting gives the pieces order 5 but leaves the counter
    // at 11 for the next pick.
    EXPECT_EQ(s.Order(6), 11) << "OIL is never reset";
}

TEST(JigsawTest, CountdownCountsSixtyOneStepsASecond)
{
    DriverScene s;
    TGameEvent over;
    SceneObject& label = s.Element("Timer", {0, 0, 400, 80});
    Text* text = label.AddComponent<Text>();
    text->text = "Ready";
    SceneObject& clock = s.scene.CreateObject("Clock");
    auto* timer = clock.AddComponent<JigsawTimer>();
    timer->textTimer = text;
    timer->totalTimerInSec = 30;
    timer->eventJigswaTimerOver = &over;
    auto* counter = clock.AddComponent<RaiseCounter>();
    AddListener(clock, over, *counter, "Count");

    s.Frames(60);
    EXPECT_EQ(text->text, "Ready") << "untouched until the first counted second";
    s.Frames(1);
    EXPECT_EQ(text->text, "Time left : 29 sec");
    // With the 61 frames already run this makes 61 * 30 - 1, one short of the full 30 counted
    // seconds. The next frame must both show 0 and raise the event.
    s.Frames(61 * 29 - 1);
    EXPECT_EQ(text->text, "Time left : 1 sec");
    EXPECT_EQ(counter->count, 0);
    s.Frames(1);
    EXPECT_EQ(text->text, "Time left : 0 sec");
    EXPECT_EQ(counter->count, 1);
    // The count is back at zero in the same frame as the raise, which is why another 61 frames
    // show 29 again.
    EXPECT_EQ(timer->timerValue, 0.0f);
    s.Frames(61);
    EXPECT_EQ(text->text, "Time left : 29 sec") << "it starts again while active";

    // Switched off it pauses; the scene's own call raises the time-over event too.
    timer->Disable();
    s.Frames(200);
    // One second had been counted before the switch-off; 200 frames would otherwise have added
    // three more.
    EXPECT_EQ(timer->timerValue, 1.0f);
    s.Run("call Clock:JigsawTimer.ResetTimer");
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(timer->timerValue, 0.0f);
}

TEST(JigsawTest, MissingCameraAndEventLogOneLine)
{
    JigsawScene s;
    s.jigsaw->jigsawCamera = nullptr;
    s.jigsaw->jigsawCorrectEvent = nullptr;
    s.Frames(3);
    // The camera is missing for three frames, yet the complaint must appear once, not once a
    // frame.
    EXPECT_EQ(s.LogCount("DragAndDrop_ on Jigsaw: jigsawCamera is not set"), 1);
    // With no pieces in the list none can be out of place, so the check gets as far as raising the
    // event and finds it unset.
    s.jigsaw->puzzlePieces.clear();
    s.Run("call Jigsaw:DragAndDrop_.CheckIfPuzzleIsComplete");
    EXPECT_EQ(s.LogCount("DragAndDrop_ on Jigsaw: jigsawCorrectEvent is not set"), 1);
}

} // namespace
} // namespace pandal::test

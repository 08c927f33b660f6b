/*
 * Queues raw pointer and wheel events, steps the engine, and checks what the input system reports
 * for that frame. Events are read back only after a step, and each further step ages the state: a
 * press becomes a hold, a movement becomes rest, an ended touch disappears. The fixture supplies
 * an engine with an empty scene, and the table test builds one per case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/InputSystem.h"

namespace pandal {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        engine.NewEmptyScene();
        input = engine.GetSystem<InputSystem>();
        ASSERT_NE(input, nullptr);
    }
    // Queues the events in order, then runs one step. An empty list still advances a frame, which
    // is how the tests watch one-frame states expire.
    void Frame(std::vector<InputEvent> events = {})
    {
        for (const InputEvent& e : events)
            input->Queue(e);
        engine.Step(0.02f);
    }
    // "P" pressed, "H" held, "R" released, "-" nothing: the primary pointer this frame.
    std::string Primary() const
    {
        // Letters are added in a fixed order; the frame of a press also counts as held, so it
        // reads "PH".
        std::string s;
        if (input->PointerPressed())
            s += "P";
        if (input->PointerHeld())
            s += "H";
        if (input->PointerReleased())
            s += "R";
        return s.empty() ? "-" : s;
    }
    Engine engine;
    InputSystem* input = nullptr;
};

TEST_F(InputTest, PrimaryPointerFollowsMouseButtonAndTouchesFrameByFrame)
{
    // expected needs one entry for each inner list of frames, because it is indexed by the frame
    // number.
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> frames;
        std::vector<std::string> expected;
    };
    const Vec2 p{100, 200};
    const std::vector<Case> cases = {
        {"mouse click over frames", {{InputEvent::Down(kMousePointerId, p)}, {}, {InputEvent::Up(kMousePointerId, p)}, {}},
         {"PH", "H", "R", "-"}},
        // Down and up queued together: the release waits a frame so the press is seen.
        {"mouse down and up in one frame", {{InputEvent::Down(kMousePointerId, p), InputEvent::Up(kMousePointerId, p)}, {}, {}},
         {"PH", "R", "-"}},
        {"touch tap in one frame", {{InputEvent::Down(0, p), InputEvent::Up(0, p)}, {}, {}}, {"PH", "R", "-"}},
        // A second finger does not press again; the primary is held until the last finger lifts.
        {"two fingers overlapping",
         {{InputEvent::Down(0, p)}, {InputEvent::Down(1, p)}, {InputEvent::Up(0, p)}, {InputEvent::Up(1, p)}, {}},
         {"PH", "H", "H", "R", "-"}},
        {"hover only", {{InputEvent::Move(kMousePointerId, p)}, {}}, {"-", "-"}},
        {"release of a finger never down", {{InputEvent::Up(3, p)}}, {"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case keeps fingers and buttons from carrying over. input is redirected
        // to it so that Primary reads this case's state, and is valid only while fresh lives.
        Engine fresh;
        fresh.NewEmptyScene();
        input = fresh.GetSystem<InputSystem>();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            for (const InputEvent& e : c.frames[i])
                input->Queue(e);
            fresh.Step(0.02f);
            EXPECT_EQ(Primary(), c.expected[i]) << "frame " << i;
        }
    }
}

TEST_F(InputTest, TouchPhasesAndMovementSinceLastFrame)
{
    Frame({InputEvent::Down(7, {10, 10})});
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).fingerId, 7);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
    // A new touch has no earlier position to measure from, so its movement is zero.
    EXPECT_EQ(input->GetTouch(0).deltaPosition, (Vec2{0, 0}));

    // Several moves in one frame add up to one movement.
    Frame({InputEvent::Move(7, {15, 10}), InputEvent::Move(7, {20, 30})});
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
    // From (10, 10) through (15, 10) to (20, 30): 10 across and 20 up in total.
    EXPECT_EQ(input->GetTouch(0).deltaPosition, (Vec2{10, 20}));
    EXPECT_EQ(input->PointerPosition(), (Vec2{20, 30}));

    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input->GetTouch(0).deltaPosition, (Vec2{0, 0}));

    Frame({InputEvent::Down(2, {500, 500})});
    ASSERT_EQ(input->TouchCount(), 2);
    EXPECT_EQ(input->GetTouch(1).fingerId, 2);
    EXPECT_EQ(input->PointerPosition(), (Vec2{20, 30})) << "the first touch gives the position";

    // The lift brings its own position, so the ending touch still reports movement: 25 - 20 = 5.
    // It stays listed for this frame and is gone after the next step.
    Frame({InputEvent::Up(7, {25, 30})});
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input->GetTouch(0).deltaPosition, (Vec2{5, 0}));
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    // With finger 7 gone, finger 2 moves down to index 0 and takes over the pointer position.
    EXPECT_EQ(input->GetTouch(0).fingerId, 2);
    EXPECT_EQ(input->PointerPosition(), (Vec2{500, 500}));
}

TEST_F(InputTest, ScrollWheelAxisLastsOneFrame)
{
    // Notches in, a tenth of the axis each.
    Frame({InputEvent::Wheel(1.0f), InputEvent::Wheel(2.0f)});
    // Both notches of the frame are summed before scaling: (1 + 2) * 0.1 = 0.3.
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), 0.3f);
    Frame({InputEvent::Wheel(-5.0f)});
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), -0.5f);
    Frame();
    EXPECT_EQ(input->GetAxis("Mouse ScrollWheel"), 0.0f);
    // An unknown axis reads as zero and leaves a message in the log instead of failing.
    EXPECT_EQ(input->GetAxis("Horizontal"), 0.0f);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back(), "Input: no axis named 'Horizontal'");
}

} // namespace
} // namespace pandal

// The driver's pointer steps: tap, tap-at, drag, joystick, wheel, touches
// (described in ScriptRunner.h). Each feeds the input system as a screen would
// and steps the frames it takes, so routing, panel groups and covering
// elements apply exactly as for the player.
#include <cmath>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pandal {
namespace {

constexpr int kTapFinger = ScriptRunner::tapFinger;
// touches numbers its fingers from 0, so this allows the ids 0 to 7.
constexpr int kMaxTouchFingers = 8;
constexpr int kJoystickFinger = ScriptRunner::joystickFinger; // apart from the tap and touches fingers

using Args = std::vector<std::string>;

// Reads `count` words starting at `first`; the caller must have checked that they exist, as
// nothing here looks at the size of args. On failure `out` holds the numbers read so far and zeros
// after them.
bool Numbers(const Args& args, size_t first, size_t count, std::vector<float>& out, std::string& error)
{
    out.assign(count, 0.0f);
    for (size_t i = 0; i < count; ++i)
        if (!ScriptRunner::FiniteNumber(args[first + i], out[i]))
            return error = "'" + args[first + i] + "' is not a number", false;
    return true;
}

// Parsed as a number first, so "3", "3.0" and "3e0" all give 3, while "0", "2.5" and "-1" are
// refused. Stroke divides by this count, so it must not be 0.
bool Frames(const std::string& text, int& out, std::string& error)
{
    float v = 0;
    if (!ScriptRunner::FiniteNumber(text, v) || v < 1 || v != std::floor(v))
        return error = "FRAMES must be a whole number of at least 1, not '" + text + "'", false;
    out = static_cast<int>(v);
    return true;
}

InputSystem* InputOf(ScriptRunner& runner, std::string& error)
{
    InputSystem* input = runner.GetEngine().GetSystem<InputSystem>();
    if (!input)
        error = "the engine has no input system";
    return input;
}

// One event, one frame: whatever is sent next falls into a later frame, so a press and its release
// are not folded into the same one.
void Send(ScriptRunner& runner, InputSystem& input, const InputEvent& event)
{
    input.Queue(event);
    runner.StepFrames(1);
}

// Takes two frames, one with the finger down and one with it up; Tap steps the same two for an
// inactive object, so a script's timing does not depend on what is shown.
void PressAndRelease(ScriptRunner& runner, InputSystem& input, Vec2 at)
{
    Send(runner, input, InputEvent::Down(kTapFinger, at));
    Send(runner, input, InputEvent::Up(kTapFinger, at));
}

bool Tap(ScriptRunner& runner, const Args& args, std::string& error)
{
    if (args.size() != 1)
        return error = "tap PATH", false;
    InputSystem* input = InputOf(runner, error);
    if (!input)
        return false;
    Scene* scene = runner.GetEngine().CurrentScene();
    SceneObject* object = scene ? scene->Find(args[0]) : nullptr;
    if (!object)
        return error = "no object '" + args[0] + "'", false;
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect)
        return error = "'" + args[0] + "' is not a UI element", false;
    if (!object->IsActiveInHierarchy()) {
        // Nothing of it is on the screen to touch; the tap still takes its time.
        runner.StepFrames(2);
        return true;
    }
    // The script may have changed the scene since the last frame, so the layout is brought up to
    // date before the rectangle is read; otherwise the tap could land where the element used to
    // be.
    if (UiSystem* ui = runner.GetEngine().GetSystem<UiSystem>())
        ui->UpdateLayout();
    PressAndRelease(runner, *input, rect->ScreenRect().Center());
    return true;
}

bool TapAt(ScriptRunner& runner, const Args& args, std::string& error)
{
    std::vector<float> v;
    if (args.size() != 2)
        return error = "tap-at X Y", false;
    InputSystem* input = InputOf(runner, error);
    // All words are checked before anything is queued, so a mistyped step leaves the input and the
    // frame count as they were.
    if (!input || !Numbers(args, 0, 2, v, error))
        return false;
    PressAndRelease(runner, *input, {v[0], v[1]});
    return true;
}

// Fingers from their start to their end point: down together, FRAMES frames of movement, up together.
void Stroke(ScriptRunner& runner, InputSystem& input, const std::vector<Vec2>& from, const std::vector<Vec2>& to,
            int frames)
{
    // A finger's id is its index in `from`, and all are queued before the single step so that they
    // land in the same frame. `to` must be as long as `from`.
    for (size_t f = 0; f < from.size(); ++f)
        input.Queue(InputEvent::Down(static_cast<int>(f), from[f]));
    runner.StepFrames(1);
    // Counts from 1 so that the last move reaches t = 1, the end point. For a drag from x 0 to 100
    // over 4 frames the moves are at 25, 50, 75 and 100; with the frames for down and up, the
    // stroke takes 6.
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        for (size_t f = 0; f < from.size(); ++f)
            input.Queue(InputEvent::Move(static_cast<int>(f), from[f] + (to[f] - from[f]) * t));
        runner.StepFrames(1);
    }
    for (size_t f = 0; f < from.size(); ++f)
        input.Queue(InputEvent::Up(static_cast<int>(f), to[f]));
    runner.StepFrames(1);
}

bool Drag(ScriptRunner& runner, const Args& args, std::string& error)
{
    std::vector<float> v;
    int frames = 0;
    if (args.size() != 5)
        return error = "drag X1 Y1 X2 Y2 FRAMES", false;
    InputSystem* input = InputOf(runner, error);
    if (!input || !Numbers(args, 0, 4, v, error) || !Frames(args[4], frames, error))
        return false;
    Stroke(runner, *input, {{v[0], v[1]}}, {{v[2], v[3]}}, frames);
    return true;
}

bool Touches(ScriptRunner& runner, const Args& args, std::string& error)
{
    const char* usage = "touches FRAMES X1 Y1 X2 Y2 [X1 Y1 X2 Y2 ...] (four numbers a finger)";
    int frames = 0;
    // The words are FRAMES and then groups of four: 9 words make (9 - 1) / 4 = 2 fingers, and 33
    // words make the most allowed, 8.
    if (args.size() < 5 || (args.size() - 1) % 4 != 0 || (args.size() - 1) / 4 > kMaxTouchFingers)
        return error = usage, false;
    InputSystem* input = InputOf(runner, error);
    std::vector<float> v;
    if (!input || !Frames(args[0], frames, error) || !Numbers(args, 1, args.size() - 1, v, error))
        return false;
    std::vector<Vec2> from, to;
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        from.push_back({v[i], v[i + 1]});
        to.push_back({v[i + 2], v[i + 3]});
    }
    Stroke(runner, *input, from, to, frames);
    return true;
}

// The finger stays down when the step ends, so the stick is held through the steps that follow
// until "joystick 0 0" lifts it. Whether it is down is asked of the input system each time, not
// remembered here.
bool JoystickStep(ScriptRunner& runner, const Args& args, std::string& error)
{
    std::vector<float> v;
    if (args.size() != 2)
        return error = "joystick X Y", false;
    InputSystem* input = InputOf(runner, error);
    if (!input || !Numbers(args, 0, 2, v, error))
        return false;
    const PointerState* finger = input->FindPointer(kJoystickFinger);
    const bool held = finger && finger->down;
    // Centring the stick means letting go, at the place where the finger is. With no finger down
    // the step still takes its one frame.
    if (v[0] == 0.0f && v[1] == 0.0f) {
        if (held)
            Send(runner, *input, InputEvent::Up(kJoystickFinger, finger->position));
        else
            runner.StepFrames(1);
        return true;
    }
    Vec2 centre, at;
    if (!ScriptRunner::JoystickPoints(runner.GetEngine(), {v[0], v[1]}, centre, at))
        return error = "no active Joystick with a RectTransform in the scene", false;
    // A first touch lands in the middle, where it is surely on the joystick, then moves out.
    if (!held)
        Send(runner, *input, InputEvent::Down(kJoystickFinger, centre));
    // So the first push takes two frames, down and move, and a later change of direction takes
    // one.
    Send(runner, *input, InputEvent::Move(kJoystickFinger, at));
    return true;
}

} // namespace

// Turns a stick value into two screen points: the joystick's middle and the place to hold the
// finger. The first active and enabled joystick found is used; on false neither point has been
// written.
bool ScriptRunner::JoystickPoints(Engine& engine, Vec2 stick, Vec2& centre, Vec2& at)
{
    Scene* scene = engine.CurrentScene();
    Joystick* joystick = nullptr;
    if (scene)
        for (Component* c : scene->FindComponents(Joystick::StaticType()))
            if (c->IsActiveAndEnabled()) {
                joystick = static_cast<Joystick*>(c);
                break;
            }
    RectTransform* rect = joystick ? joystick->GetComponent<RectTransform>() : nullptr;
    if (!rect)
        return false;
    if (UiSystem* ui = engine.GetSystem<UiSystem>())
        ui->UpdateLayout();
    const Rect& r = rect->ScreenRect();
    // A range of zero or less counts as 1, since it would otherwise pin the finger to the centre
    // or turn the direction round. With a rectangle 200 wide centred at x 300 and range 1, stick.x
    // 0.5 gives 300 + 0.5 * 200 * 0.5 = 350.
    float range = joystick->handleRange > 0.0f ? joystick->handleRange : 1.0f;
    centre = r.Center();
    at = centre + Vec2{stick.x * r.width * 0.5f * range, stick.y * r.height * 0.5f * range};
    return true;
}

namespace {

bool Wheel(ScriptRunner& runner, const Args& args, std::string& error)
{
    std::vector<float> v;
    if (args.size() != 1 && args.size() != 3)
        return error = "wheel V [X Y]", false;
    InputSystem* input = InputOf(runner, error);
    if (!input || !Numbers(args, 0, args.size(), v, error))
        return false;
    // Only queued, not stepped: the move goes in ahead of the wheel event and both belong to the
    // one frame that Send steps, so the pointer is in place when the wheel turns.
    if (args.size() == 3)
        input->Queue(InputEvent::Move(kMousePointerId, {v[1], v[2]}));
    Send(runner, *input, InputEvent::Wheel(v[0]));
    return true;
}

// Runs during static initialisation, so the steps are known before a script is read; the flag
// exists only to give the calls an initialiser to run in.
[[maybe_unused]] const bool registered = [] {
    ScriptRunner::Register("tap", Tap);
    ScriptRunner::Register("tap-at", TapAt);
    ScriptRunner::Register("drag", Drag);
    ScriptRunner::Register("touches", Touches);
    ScriptRunner::Register("joystick", JoystickStep);
    ScriptRunner::Register("wheel", Wheel);
    return true;
}();

} // namespace
} // namespace pandal

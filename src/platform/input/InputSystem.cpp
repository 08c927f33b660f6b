/*
 * Turns a queue of pointer and wheel events into one steady picture of input per frame. BeginFrame
 * first retires the last frame's edges and takes start positions, then feeds queued events to
 * Apply until one is refused, and finally derives deltas, phases, the primary held flag and the
 * pointer list. The getters only read that result, so an event queued mid-frame shows after the
 * next BeginFrame. The touch list and its start positions are parallel and must change together.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <string>

#include "platform/JsonQuote.h"
#include "platform/Log.h"

namespace pandal {

PANDAL_ENGINE_SYSTEM(InputSystem, 10);

namespace {
bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
} // namespace

InputSystem::InputSystem(Engine& engine) { (void)engine; }

void InputSystem::Queue(const InputEvent& event) { queue.push_back(event); }

void InputSystem::BeginFrame(Engine& engine)
{
    (void)engine;
    // Fingers lifted last frame are gone; the rest stand still until an event moves them.
    for (size_t i = touches.size(); i-- > 0;) {
        // Walking backwards keeps the indices still to visit valid after an erase. Both vectors
        // lose the same index, or later deltas would be measured from another finger's start.
        if (touches[i].phase == TouchPhase::Ended) {
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
            touchStart.erase(touchStart.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = 0; i < touches.size(); ++i) {
        touches[i].phase = TouchPhase::Stationary;
        touchStart[i] = touches[i].position;
    }
    beganThisFrame.clear();
    endedThisFrame.clear();
    mousePressed = mouseReleased = false;
    // Taken before events are applied, so the mouse delta covers the whole frame's movement.
    mouseStart = mousePosition;
    wheel = 0.0f;
    // Must be copied before primaryHeld is recomputed below; PointerPressed and PointerReleased
    // compare the two.
    primaryHeldBefore = primaryHeld;

    size_t applied = 0;
    // The first refused event stops the loop and stays at the head, so order holds across
    // pointers. With Down, Move, Up queued for one finger, this frame applies Down and Move, and
    // Up opens the next.
    while (applied < queue.size() && Apply(queue[applied]))
        ++applied;
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(applied));

    for (size_t i = 0; i < touches.size(); ++i) {
        Touch& touch = touches[i];
        touch.deltaPosition = touch.position - touchStart[i];
        // Began and Ended keep their phase even with a nonzero delta. A finger that moves and
        // returns within the frame stays Stationary.
        if (touch.phase == TouchPhase::Stationary && !(touch.deltaPosition == Vec2{}))
            touch.phase = TouchPhase::Moved;
    }
    bool anyTouch = std::any_of(touches.begin(), touches.end(),
                                [](const Touch& t) { return t.phase != TouchPhase::Ended; });
    // If one finger lifts as another lands in the same frame, this stays true and the primary
    // pointer reports neither a release nor a press.
    primaryHeld = mouseDown || anyTouch;
    RebuildPointers();
}

// False when the event must wait for the next frame.
bool InputSystem::Apply(const InputEvent& event)
{
    if (event.kind == InputEvent::Kind::Wheel) {
        // Wheel events add up within a frame: 1 and 2 notches read as 3.
        wheel += event.wheel;
        return true;
    }
    const int id = event.pointerId;
    if (id == kMousePointerId) {
        mouseSeen = true;
        switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            // A press after a release in the same frame waits, since the button would otherwise
            // look held throughout. Returning before any button state changes lets the event be
            // retried whole.
            if (mouseReleased)
                return false;
            // A repeated Down while the button is held only updates the position.
            if (!mouseDown)
                mousePressed = true;
            mouseDown = true;
            break;
        case InputEvent::Kind::PointerUp:
            if (mousePressed)
                return false;
            if (mouseDown)
                mouseReleased = true;
            mouseDown = false;
            break;
        default:
            break;
        }
        mousePosition = event.position;
        return true;
    }

    auto found = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    switch (event.kind) {
    case InputEvent::Kind::PointerDown:
        // The lifted touch is still listed under this id until the next BeginFrame removes it, so
        // a new press with the same id has to wait.
        if (Contains(endedThisFrame, id))
            return false;
        if (found == touches.end()) {
            touches.push_back(Touch{id, event.position, {}, TouchPhase::Began});
            // Starting from the down point, a finger landing at (10, 10) and moving to (14, 10) in
            // one frame reports a delta of (4, 0) while still Began.
            touchStart.push_back(event.position);
            beganThisFrame.push_back(id);
        } else {
            found->position = event.position;
        }
        return true;
    case InputEvent::Kind::PointerMove:
        if (found != touches.end() && found->phase != TouchPhase::Ended)
            found->position = event.position;
        return true;
    case InputEvent::Kind::PointerUp:
        // An Up for an unknown or already lifted finger is consumed; refusing it would block the
        // queue for good.
        if (found == touches.end() || found->phase == TouchPhase::Ended)
            return true;
        if (Contains(beganThisFrame, id))
            return false;
        found->position = event.position;
        found->phase = TouchPhase::Ended;
        endedThisFrame.push_back(id);
        return true;
    default:
        return true;
    }
}

// Rebuilds the list from scratch, mouse first, so pointers returned by FindPointer must not be
// kept past the next rebuild.
void InputSystem::RebuildPointers()
{
    pointers.clear();
    if (mouseSeen) {
        PointerState mouse;
        mouse.id = kMousePointerId;
        mouse.position = mousePosition;
        mouse.delta = mousePosition - mouseStart;
        mouse.down = mouseDown;
        mouse.pressedThisFrame = mousePressed;
        mouse.releasedThisFrame = mouseReleased;
        pointers.push_back(mouse);
    }
    for (const Touch& touch : touches) {
        PointerState finger;
        finger.id = touch.fingerId;
        finger.position = touch.position;
        finger.delta = touch.deltaPosition;
        finger.down = touch.phase != TouchPhase::Ended;
        finger.pressedThisFrame = touch.phase == TouchPhase::Began;
        finger.releasedThisFrame = touch.phase == TouchPhase::Ended;
        pointers.push_back(finger);
    }
}

Vec2 InputSystem::PointerPosition() const
{
    // A held mouse button wins over touches. A finger in its Ended frame still counts here, so
    // code reacting to a release reads the point where it lifted.
    if (!mouseDown && !touches.empty())
        return touches.front().position;
    return mousePosition;
}

const PointerState* InputSystem::FindPointer(int id) const
{
    for (const PointerState& p : pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

const Touch& InputSystem::GetTouch(int index) const
{
    if (index >= 0 && static_cast<size_t>(index) < touches.size())
        return touches[static_cast<size_t>(index)];
    // Static, so the returned reference outlives the call.
    static const Touch none{-1, {}, {}, TouchPhase::Ended};
    Log::Write("Input: no touch " + std::to_string(index) + " (" + std::to_string(touches.size()) + " down)");
    return none;
}

float InputSystem::GetAxis(std::string_view name) const
{
    if (name == "Mouse ScrollWheel")
        return wheel * scrollWheelPerNotch;
    Log::Write("Input: no axis named " + QuoteText(name));
    return 0.0f;
}

} // namespace pandal

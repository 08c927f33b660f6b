#pragma once
// Per-frame input state: the primary pointer (mouse button 0, or the touches),
// the touches with their phases, the wheel, and every pointer for the UI's
// routing. Everything comes in through Queue(); queued events are applied at
// the start of the next frame, so a frame sees one consistent state.
//
// A pointer that goes down and up before a frame starts would be invisible to
// code that polls; its release (and anything queued after it) waits for the
// following frame instead, so every press is seen for at least one frame.
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Enum.h"
#include "platform/Math.h"
#include "platform/input/InputEvent.h"

namespace pandal {

PANDAL_ENUM(TouchPhase, Began, Moved, Stationary, Ended)

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One pointer as the UI routing sees it: the mouse (also while only hovering)
// or a finger.
struct PointerState {
    int id = kMousePointerId;
    Vec2 position;
    Vec2 delta;
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);

    // ---- The one way in.
    void Queue(const InputEvent& event);
    void ClearQueue() { queue.clear(); }
    bool HasQueuedEvents() const { return !queue.empty(); }

    void BeginFrame(Engine& engine) override;
    const char* SaveName() const override { return "input"; }
    void SaveState(SaveRefs& refs, Json& out) const override;
    bool LoadState(SaveRefs& refs, const Json& in, std::string& why) override;
    // Every finger (and the mouse button) still down is lifted next frame: a
    // player coming back to a saved game holds none of the fingers it saved.
    void LiftAll();

    // ---- Primary pointer: mouse button 0, or any touch (the first touch gives the position).
    bool PointerPressed() const { return primaryHeld && !primaryHeldBefore; }
    bool PointerHeld() const { return primaryHeld; }
    bool PointerReleased() const { return !primaryHeld && primaryHeldBefore; }
    Vec2 PointerPosition() const;

    // ---- Touches, in the order the fingers went down; ended ones stay for their last frame.
    int TouchCount() const { return static_cast<int>(touches.size()); }
    // An index outside 0..TouchCount()-1 reads as a touch that is not there, with one log line.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches; }

    // "Mouse ScrollWheel": this frame's wheel movement, 0.1 a notch (up positive).
    // Unknown names read 0 with one log line.
    float GetAxis(std::string_view name) const;
    static constexpr float scrollWheelPerNotch = 0.1f;
    // The same movement in notches, as front ends report it; scroll views move by it.
    float WheelNotches() const { return wheel; }

    // ---- For the UI's pointer routing: the mouse (once it has been seen) and every touch.
    const std::vector<PointerState>& Pointers() const { return pointers; }
    const PointerState* FindPointer(int id) const;

private:
    bool Apply(const InputEvent& event);
    void RebuildPointers();

    std::vector<InputEvent> queue;
    std::vector<Touch> touches;
    std::vector<Vec2> touchStart; // positions at the start of the frame, beside touches
    std::vector<int> beganThisFrame;
    std::vector<int> endedThisFrame;
    std::vector<PointerState> pointers;
    bool mouseSeen = false;
    bool mouseDown = false;
    bool mousePressed = false;
    bool mouseReleased = false;
    Vec2 mousePosition;
    Vec2 mouseStart;
    float wheel = 0.0f;
    bool primaryHeld = false;
    bool primaryHeldBefore = false;
};

} // namespace pandal

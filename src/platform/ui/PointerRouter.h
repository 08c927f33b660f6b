#pragma once
// Sends each pointer's press, release, click, drag, hover and the wheel to the
// UI components under it (see PointerHandler.h). The element hit is the
// topmost, in draw order, that takes pointer input (an image or label with
// raycastTarget), whose panel groups block raycasts and whose clip holds the
// point; an element that takes input but has no handler still covers the
// ones below it.
//
// Routing runs at the start of the frame, after the input system, on the
// layout that the player sees.
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/PointerHandler.h"

namespace pandal {

class Component;
class Engine;
class InputSystem;
class SceneObject;
class UiSystem;
struct PointerState;

class PointerRouter final : public EngineSystem {
public:
    explicit PointerRouter(Engine& engine);

    // Movement, in screen pixels, before a press turns into a drag.
    float dragThreshold = 10.0f;

    void BeginFrame(Engine& engine) override;
    void SceneUnloading(Engine& engine) override;
    const char* SaveName() const override { return "pointers"; }
    void SaveState(SaveRefs& refs, Json& out) const override;
    bool LoadState(SaveRefs& refs, const Json& in, std::string& why) override;

    // Whether the pointer (a finger id, or kMousePointerId) was over an element
    // that takes pointer input this frame.
    bool IsPointerOverUI(int pointerId) const;
    // Whether the pointer is down and went down over such an element: a finger
    // that pressed the joystick and slid past its rim still belongs to it.
    bool IsPointerPressedOnUI(int pointerId) const;
    // True for the first caller in a frame's routing, false after: fingers lifted
    // together on several exclusive buttons press only the first.
    bool ClaimExclusiveClick();
    // The topmost element taking pointer input at a screen point; null over nothing.
    SceneObject* Raycast(Vec2 screenPoint) const;
    // Routes one frame of the given pointers and wheel notches (what BeginFrame
    // does with the input system's).
    void Route(const std::vector<PointerState>& pointers, float wheelNotches, Vec2 wheelPosition);

private:
    struct Track {
        int id = 0;
        bool seen = false;
        Ref<SceneObject> over;
        Ref<Component> hover;
        Ref<Component> press;
        Ref<Component> click;
        Ref<Component> drag;
        bool dragging = false;
        bool eligibleForClick = false;
        bool pressedOnUI = false;
        Vec2 pressPosition;
    };
    Track& TrackFor(int id);
    void RoutePointer(Track& track, const PointerState& pointer);
    void Release(Track& track, const PointerEvent& event, SceneObject* over);

    Engine& engine;
    UiSystem* ui = nullptr;
    std::vector<Track> tracks;
    bool routing = false;
    bool exclusiveClickTaken = false;
};

} // namespace pandal

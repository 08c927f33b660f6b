#include "platform/ui/PointerRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

PANDAL_ENGINE_SYSTEM(PointerRouter, 15);

namespace {

// The nearest running component with the interface, from the object up.
template <class Handler>
Component* FindHandler(SceneObject* from)
{
    for (SceneObject* object = from; object; object = object->Parent())
        for (const auto& c : object->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
                return c.get();
    return nullptr;
}

// A handler can be switched off or destroyed by an earlier call in the same frame.
template <class Handler>
Handler* Live(const Ref<Component>& ref)
{
    Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<Handler*>(c) : nullptr;
}

bool TakesPointer(const UiElement& element)
{
    return (element.image && element.image->raycastTarget) || (element.text && element.text->raycastTarget);
}

float Distance(Vec2 a, Vec2 b)
{
    Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

PointerRouter::PointerRouter(Engine& runEngine) : engine(runEngine) {}

SceneObject* PointerRouter::Raycast(Vec2 point) const
{
    if (!ui)
        return nullptr;
    const std::vector<UiElement>& elements = ui->Elements();
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& element = elements[i];
        if (!TakesPointer(element) || !element.panel.blocksRaycasts)
            continue;
        if (element.clipped && !element.clip.Contains(point))
            continue;
        // A handler earlier in this frame may have hidden it.
        SceneObject& object = element.rect->Owner();
        if (object.IsActiveInHierarchy() && element.rect->ScreenRect().Contains(point))
            return &object;
    }
    return nullptr;
}

bool PointerRouter::IsPointerOverUI(int pointerId) const
{
    for (const Track& track : tracks)
        if (track.id == pointerId)
            return static_cast<bool>(track.over);
    return false;
}

bool PointerRouter::ClaimExclusiveClick()
{
    const bool free = !exclusiveClickTaken;
    exclusiveClickTaken = true;
    return free;
}

bool PointerRouter::IsPointerPressedOnUI(int pointerId) const
{
    for (const Track& track : tracks)
        if (track.id == pointerId)
            return track.pressedOnUI;
    return false;
}

void PointerRouter::BeginFrame(Engine& runEngine)
{
    ui = runEngine.GetSystem<UiSystem>();
    InputSystem* input = runEngine.GetSystem<InputSystem>();
    if (!ui || !input)
        return;
    // With no pointer to route and none to let go of, the lists are not read
    // here: the Layout hook brings them up to date later in the frame.
    if (input->Pointers().empty() && tracks.empty() && input->WheelNotches() == 0.0f)
        return;
    ui->UpdateLayout();
    const PointerState* mouse = input->FindPointer(kMousePointerId);
    Route(input->Pointers(), input->WheelNotches(), mouse ? mouse->position : input->PointerPosition());
}

void PointerRouter::SceneUnloading(Engine& runEngine)
{
    (void)runEngine;
    // A handler may load a scene at once while tracks are being walked; their handles read empty anyway.
    if (!routing)
        tracks.clear();
}

PointerRouter::Track& PointerRouter::TrackFor(int id)
{
    for (Track& track : tracks)
        if (track.id == id)
            return track;
    tracks.push_back(Track{});
    tracks.back().id = id;
    return tracks.back();
}

void PointerRouter::Route(const std::vector<PointerState>& pointers, float wheel, Vec2 wheelPosition)
{
    if (!ui)
        ui = engine.GetSystem<UiSystem>();
    routing = true;
    exclusiveClickTaken = false;
    for (Track& track : tracks)
        track.seen = false;
    for (const PointerState& pointer : pointers)
        TrackFor(pointer.id).seen = true;
    // Handlers run below, so no track is added or removed while a reference into the list is held.
    for (const PointerState& pointer : pointers)
        for (Track& track : tracks)
            if (track.id == pointer.id)
                RoutePointer(track, pointer);

    for (Track& track : tracks) {
        if (track.seen)
            continue;
        PointerEvent event;
        event.pointerId = track.id;
        if (auto* hover = Live<PointerHoverHandler>(track.hover))
            hover->OnPointerExit(event);
    }
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [](const Track& t) { return !t.seen; }), tracks.end());
    routing = false;

    if (wheel != 0.0f) {
        PointerEvent event;
        event.position = wheelPosition;
        event.scroll = wheel;
        if (auto* target = dynamic_cast<PointerScrollHandler*>(FindHandler<PointerScrollHandler>(Raycast(wheelPosition))))
            target->OnScroll(event);
    }
}

void PointerRouter::RoutePointer(Track& track, const PointerState& pointer)
{
    track.over = Raycast(pointer.position);
    // Read again after each handler: one may destroy what the pointer is over.
    auto over = [&track] { return track.over.Get(); };
    PointerEvent event;
    event.pointerId = pointer.id;
    event.position = pointer.position;
    event.delta = pointer.delta;
    event.pressPosition = track.pressPosition;

    // A finger is over things only while it touches; the mouse always is.
    const bool present = pointer.id == kMousePointerId || !pointer.releasedThisFrame;
    auto updateHover = [&](Component* now) {
        if (now == track.hover.Get())
            return;
        if (auto* old = Live<PointerHoverHandler>(track.hover))
            old->OnPointerExit(event);
        track.hover = now;
        if (auto* entered = Live<PointerHoverHandler>(track.hover))
            entered->OnPointerEnter(event);
    };
    if (present)
        updateHover(FindHandler<PointerHoverHandler>(over()));

    if (pointer.pressedThisFrame) {
        track.pressPosition = event.pressPosition = pointer.position;
        track.press = FindHandler<PointerPressHandler>(over());
        track.click = FindHandler<PointerClickHandler>(over());
        track.drag = FindHandler<PointerDragHandler>(over());
        track.dragging = false;
        track.eligibleForClick = true;
        track.pressedOnUI = over() != nullptr;
        if (auto* press = Live<PointerPressHandler>(track.press))
            press->OnPointerDown(event);
    } else if (pointer.down) {
        auto* dragger = Live<PointerDragHandler>(track.drag);
        const float threshold = dragger && !dragger->UsesDragThreshold() ? 0.0f : dragThreshold;
        if (!track.dragging && dragger && !(pointer.delta == Vec2{}) &&
            Distance(pointer.position, track.pressPosition) >= threshold) {
            track.dragging = true;
            if (auto* drag = Live<PointerDragHandler>(track.drag))
                drag->OnBeginDrag(event);
            // A drag taken by something else (a scroll view around a button) cancels the press.
            if (track.press.Get() != track.drag.Get()) {
                if (auto* press = Live<PointerPressHandler>(track.press))
                    press->OnPointerUp(event);
                track.press = {};
            }
            if (track.click.Get() != track.drag.Get())
                track.eligibleForClick = false;
        }
        if (track.dragging && !(pointer.delta == Vec2{}))
            if (auto* drag = Live<PointerDragHandler>(track.drag))
                drag->OnDrag(event);
    }
    if (pointer.releasedThisFrame) {
        Release(track, event, over());
        if (!present)
            updateHover(nullptr);
    }
}

void PointerRouter::Release(Track& track, const PointerEvent& event, SceneObject* over)
{
    // Copied out first: a handler may start another press on this pointer's track.
    Ref<Component> press = track.press, click = track.click, drag = track.drag;
    const bool clicked = track.eligibleForClick && click && FindHandler<PointerClickHandler>(over) == click.Get();
    const bool dragging = track.dragging;
    track.press = track.click = track.drag = {};
    track.dragging = track.eligibleForClick = track.pressedOnUI = false;

    if (auto* handler = Live<PointerPressHandler>(press))
        handler->OnPointerUp(event);
    if (clicked)
        if (auto* handler = Live<PointerClickHandler>(click))
            handler->OnPointerClick(event);
    if (dragging)
        if (auto* handler = Live<PointerDragHandler>(drag))
            handler->OnEndDrag(event);
}

} // namespace pandal

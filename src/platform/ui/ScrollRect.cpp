/*
 * Moves a content rectangle behind a viewport, measuring both in screen pixels and writing the
 * result to the content's anchoredPosition. Drags, the wheel, positions set from code and the pass
 * after layout all end in MoveContent, which clamps the movement. A position set from code is also
 * kept as a held fraction, which AfterLayout applies again until a drag or the wheel drops it. The
 * layout is brought up to date before rectangles are read, except inside AfterLayout.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

PANDAL_REGISTER(ScrollRect, Component)
{
    type.State("holdVertical", &ScrollRect::holdVertical).State("holdHorizontal", &ScrollRect::holdHorizontal).State("heldVertical", &ScrollRect::heldVertical).State("heldHorizontal", &ScrollRect::heldHorizontal);

    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity).Range(0, 1e4)
        .Operation("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Operation("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
}

namespace {

// 0 with the content's low edge on the viewport's, 1 with its high edge on the viewport's.
float Normalized(float min, float size, float viewMin, float viewSize)
{
    // Content that fits has no travel to divide by, so only an end is reported: 1 when its low
    // edge is below the viewport's, otherwise 0.
    if (size <= viewSize)
        return viewMin > min ? 1.0f : 0.0f;
    // Content 300 high at y -50 in a viewport from 0 to 100 gives 50 / 200 = 0.25.
    return (viewMin - min) / (size - viewSize);
}

// The movement along one axis that keeps the viewport covered; short content sits at the high or low end.
float Clamp(float min, float size, float viewMin, float viewSize, float move, bool shortAtHigh)
{
    float next = min + move;
    // With a viewport from 0 to 100 and content 300 high, min may run from -200 to 0: from -50 a
    // move of 80 is cut to 50. Content 60 high ignores the move and goes to 40 with shortAtHigh,
    // else to 0.
    if (size > viewSize) {
        float lowest = viewMin + viewSize - size;
        next = next < lowest ? lowest : (next > viewMin ? viewMin : next);
    } else {
        next = shortAtHigh ? viewMin + viewSize - size : viewMin;
    }
    return next - min;
}

// Keeps the divisors in MoveContent positive: a zero, negative or NaN scale counts as 1.
float Unit(float v) { return v > 0.0f ? v : 1.0f; }

} // namespace

RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* v = viewport.Get())
        return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::RefreshLayout() const
{
    // AfterLayout gets here through MoveContent and ApplyHeld; starting another layout from there
    // would recurse.
    if (inLayout)
        return;
    if (Engine* engine = GetEngine())
        if (UiSystem* ui = engine->GetSystem<UiSystem>())
            ui->UpdateLayout();
}

void ScrollRect::OnCreate()
{
    RectTransform* v = Viewport();
    if (v && !v->GetComponent<RectMask>())
        v->Owner().AddComponent<RectMask>();
}

// Without content the view cannot scroll; said once, when it starts.
void ScrollRect::OnStart()
{
    if (!content)
        LogFieldFault("content");
    else if (content.Get() == Viewport())
        LogFieldFault("content", "is its own viewport");
}

bool ScrollRect::MoveContent(Vec2 pixels)
{
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v || c == v)
        return false;
    RefreshLayout();
    const Rect cr = c->ScreenRect();
    const Rect vr = v->ScreenRect();
    // An axis that is switched off gets no movement but is still clamped, so even a zero request
    // brings stray content back into bounds.
    Vec2 move{Clamp(cr.x, cr.width, vr.x, vr.width, horizontal ? pixels.x : 0.0f, false),
              Clamp(cr.y, cr.height, vr.y, vr.height, vertical ? pixels.y : 0.0f, true)};
    if (move == Vec2{})
        return false;
    // anchoredPosition is in the parent's units: the content's screen scale without its own.
    Vec2 scale = c->ScreenScale();
    Vec2 own = c->Owner().localScale;
    // A screen scale of 3 with an own scale of 1.5 leaves 2 pixels to a unit, so 10 pixels become
    // 5 units.
    Vec2 perUnit{Unit(scale.x / Unit(own.x)), Unit(scale.y / Unit(own.y))};
    c->anchoredPosition = c->anchoredPosition + Vec2{move.x / perUnit.x, move.y / perUnit.y};
    RefreshLayout();
    return true;
}

float ScrollRect::VerticalNormalizedPosition() const
{
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v)
        return 0.0f;
    RefreshLayout();
    return Normalized(c->ScreenRect().y, c->ScreenRect().height, v->ScreenRect().y, v->ScreenRect().height);
}

float ScrollRect::HorizontalNormalizedPosition() const
{
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v)
        return 0.0f;
    RefreshLayout();
    return Normalized(c->ScreenRect().x, c->ScreenRect().width, v->ScreenRect().x, v->ScreenRect().width);
}

void ScrollRect::SetVerticalNormalizedPosition(float position)
{
    holdVertical = true;
    heldVertical = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
    ApplyHeld();
}

void ScrollRect::SetHorizontalNormalizedPosition(float position)
{
    holdHorizontal = true;
    heldHorizontal = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
    ApplyHeld();
}

void ScrollRect::ApplyHeld()
{
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v)
        return;
    RefreshLayout();
    const Rect cr = c->ScreenRect();
    const Rect vr = v->ScreenRect();
    Vec2 move;
    // The inverse of Normalized: 0.25 held for content 300 long in a viewport from 0 to 100 puts
    // the low edge at -50. For content that fits, the held value waits until it outgrows the
    // viewport.
    if (holdHorizontal && cr.width > vr.width)
        move.x = (vr.x - heldHorizontal * (cr.width - vr.width)) - cr.x;
    if (holdVertical && cr.height > vr.height)
        move.y = (vr.y - heldVertical * (cr.height - vr.height)) - cr.y;
    MoveContent(move);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event)
{
    (void)event;
    // Both holds go, or the next AfterLayout would pull the content back from where it was
    // dragged.
    holdVertical = holdHorizontal = false;
}

void ScrollRect::OnDrag(const PointerEvent& event)
{
    holdVertical = holdHorizontal = false;
    MoveContent(event.delta);
}

void ScrollRect::OnEndDrag(const PointerEvent& event) { (void)event; }

void ScrollRect::OnScroll(const PointerEvent& event)
{
    RectTransform* c = content.Get();
    if (!c)
        return;
    holdVertical = holdHorizontal = false;
    Vec2 scale = c->ScreenScale();
    float step = event.scroll * scrollSensitivity;
    // The wheel turned up shows what is above: the content moves down.
    if (vertical)
        MoveContent({0.0f, -step * scale.y});
    else
        MoveContent({step * scale.x, 0.0f});
}

void ScrollRect::AfterLayout(RectTransform& self)
{
    (void)self;
    inLayout = true;
    // With nothing held, the empty move still clamps, which catches content or a viewport that the
    // layout has resized.
    if (holdVertical || holdHorizontal)
        ApplyHeld();
    else
        MoveContent({});
    inLayout = false;
}

} // namespace pandal

#include "platform/ui/Selectable.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

PANDAL_REGISTER(Selectable, Component)
{
    type.State("pointersDown", &Selectable::pointersDown).State("pointersOver", &Selectable::pointersOver).State("baseColor", &Selectable::baseColor).State("lastApplied", &Selectable::lastApplied).State("tinted", &Selectable::tinted);

    type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Operation("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && PanelState::Of(Owner()).interactable;
}

SelectionState Selectable::CurrentState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointersDown > 0)
        return SelectionState::Pressed;
    if (pointersOver > 0)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnCreate()
{
    if (!targetGraphic.IsSet())
        targetGraphic = GetComponent<Image>();
}

void Selectable::OnDisable()
{
    pointersDown = pointersOver = 0;
    ApplyTint();
}

void Selectable::OnFrame() { ApplyTint(); }

void Selectable::OnPointerDown(const PointerEvent& event)
{
    (void)event;
    ++pointersDown;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent& event)
{
    (void)event;
    if (pointersDown > 0)
        --pointersDown;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent& event)
{
    (void)event;
    ++pointersOver;
}

void Selectable::OnPointerExit(const PointerEvent& event)
{
    (void)event;
    if (pointersOver > 0)
        --pointersOver;
}

void Selectable::ApplyTint()
{
    Image* image = targetGraphic.Get();
    if (!image)
        return;
    // Someone else set the image's colour since the last tint: that is the new base.
    if (!tinted || !(image->color == lastApplied))
        baseColor = image->color;
    Color tint = normalColor;
    switch (CurrentState()) {
    case SelectionState::Highlighted: tint = highlightedColor; break;
    case SelectionState::Pressed: tint = pressedColor; break;
    case SelectionState::Disabled: tint = disabledColor; break;
    default: break;
    }
    image->color = {baseColor.r * tint.r, baseColor.g * tint.g, baseColor.b * tint.b, baseColor.a * tint.a};
    lastApplied = image->color;
    tinted = true;
}

void Selectable::AnnounceClick()
{
    if (Engine* engine = GetEngine())
        if (UiSystem* ui = engine->GetSystem<UiSystem>())
            ui->NotifyClick(*this);
}

} // namespace pandal

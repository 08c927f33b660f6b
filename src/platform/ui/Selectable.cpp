/*
 * Tints a control's image by its state and counts the pointers on it. Pointer events change the
 * counts, StateFor turns them and the interactable answers into one state, and ApplyTint
 * multiplies that state's colour into the image's base colour; OnFrame repeats this, so a changed
 * switch or hover needs no call of its own. For a control in a hidden panel the tint reuses the
 * answer that RestInHiddenPanel stored, and ShowsAfterRest corrects it once the panel shows.
 */
#include "platform/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/save/SaveGame.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

PANDAL_REGISTER(Selectable, Component)
{
    type.State("pointersDown", &Selectable::pointersDown).State("pointersOver", &Selectable::pointersOver);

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
    // Asks the panels afresh instead of using the rested answer, so input is judged by the panels
    // as they are now.
    return interactable && IsActiveAndEnabled() && PanelState::Interactable(Owner());
}

bool Selectable::PanelInteractable() const
{
    // The stored answer serves one frame: rested in frame 10, it is used in frame 11, and from 12
    // on the panels are asked again unless it was renewed.
    if (restFrame >= 0 && restFrame == Time::FrameCount() - 1)
        return restInteractable;
    return PanelState::Interactable(Owner());
}

SelectionState Selectable::CurrentState() const { return StateFor(PanelState::Interactable(Owner())); }

SelectionState Selectable::StateFor(bool panelInteractable) const
{
    // The order is the priority: disabled hides a press, and a press hides a hover.
    if (!(interactable && IsActiveAndEnabled() && panelInteractable))
        return SelectionState::Disabled;
    if (pointersDown > 0)
        return SelectionState::Pressed;
    if (pointersOver > 0)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnCreate() {}

Image* Selectable::Target() const
{
    if (targetGraphic.IsSet())
        return targetGraphic.Get();
    if (Image* own = ownImage.Get())
        return own;
    ownImage = Ref<Image>(GetComponent<Image>());
    return ownImage.Get();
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
    // An up with no counted down, as after OnDisable has cleared the counts, must not go below
    // zero, or the next press would not show.
    if (pointersDown > 0)
        --pointersDown;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent& event)
{
    (void)event;
    // No tint here: the next OnFrame picks the hover up.
    ++pointersOver;
}

void Selectable::OnPointerExit(const PointerEvent& event)
{
    (void)event;
    if (pointersOver > 0)
        --pointersOver;
}

void Selectable::RestInHiddenPanel(bool panelInteractable)
{
    restFrame = Time::FrameCount();
    restInteractable = panelInteractable;
}

void Selectable::ShowsAfterRest(bool panelInteractable)
{
    // Rested at the layout before: this frame's tint read that answer.
    if (restFrame < 0 || restFrame != Time::FrameCount() - 1)
        return;
    // Ends the rest, so later tints ask the panels again; this frame's tint is redone only if the
    // answer it used has changed.
    restFrame = -1;
    if (tinted && tintedInteractable != panelInteractable && IsActiveAndEnabled())
        ApplyTint(panelInteractable);
}

void Selectable::ApplyTint() { ApplyTint(PanelInteractable()); }

void Selectable::ApplyTint(bool panelInteractable)
{
    Image* image = Target();
    if (!image)
        return;
    // Someone else set the image's colour since the last tint: that is the new base.
    if (!tinted || !(image->color == lastApplied))
        baseColor = image->color;
    Color tint = normalColor;
    tintedInteractable = panelInteractable;
    switch (StateFor(panelInteractable)) {
    case SelectionState::Highlighted: tint = highlightedColor; break;
    case SelectionState::Pressed: tint = pressedColor; break;
    case SelectionState::Disabled: tint = disabledColor; break;
    default: break;
    }
    // With a base red of 0.5 and a pressed tint of 0.78 the image shows 0.39. The next call finds
    // that colour still there and keeps 0.5 as the base, so tints do not pile up.
    image->color = {baseColor.r * tint.r, baseColor.g * tint.g, baseColor.b * tint.b, baseColor.a * tint.a};
    lastApplied = image->color;
    tinted = true;
}

void Selectable::UsualTint(bool& usualTinted, Color& usualBase, Color& usualApplied) const
{
    // SaveExtra compares against this and LoadExtra restores from it, so both must go by the same
    // rule, or a save that left the colours out would load differently.
    Image* image = IsStarted() ? Target() : nullptr;
    usualTinted = image != nullptr;
    usualBase = usualApplied = image ? image->color : Color{};
}

// Most often nothing: the usual tint. Else, when the target shows what was last
// applied, only the colour under the tint; else all of it.
void Selectable::SaveExtra(Json& out) const
{
    bool usualTinted = false;
    Color usualBase, usualApplied;
    UsualTint(usualTinted, usualBase, usualApplied);
    if (tinted == usualTinted && baseColor == usualBase && lastApplied == usualApplied)
        return;
    Image* image = Target();
    if (tinted && image && image->color == lastApplied)
        out = SaveRefs::Write(baseColor);
    else
        out = {{"tinted", tinted}, {"base", SaveRefs::Write(baseColor)}, {"applied", SaveRefs::Write(lastApplied)}};
}

bool Selectable::LoadExtra(const Json& in, std::string& why)
{
    restFrame = -1; // the panels may have changed with the load
    Image* image = Target();
    // Null stands for the usual tint, an array for the base colour alone, an object for the flag
    // and both colours.
    if (in.is_null()) {
        UsualTint(tinted, baseColor, lastApplied);
        return true;
    }
    if (in.is_array()) {
        if (!image || !SaveRefs::Read(in, baseColor))
            return why = "the colour under the tint is not four numbers, or there is no image", false;
        tinted = true;
        // The image must already have its loaded colour here: if it changed afterwards, the next
        // ApplyTint would take the new colour for the base.
        lastApplied = image->color;
        return true;
    }
    auto flag = in.is_object() ? in.find("tinted") : in.end();
    if (!in.is_object() || flag == in.end() || !flag->is_boolean() || !in.contains("base") || !in.contains("applied") ||
        !SaveRefs::Read(in["base"], baseColor) || !SaveRefs::Read(in["applied"], lastApplied))
        return why = "the tint is not a flag and two colours", false;
    tinted = flag->get<bool>();
    return true;
}

void Selectable::AnnounceClick()
{
    if (Engine* engine = GetEngine())
        if (UiSystem* ui = engine->GetSystem<UiSystem>())
            ui->NotifyClick(*this);
}

} // namespace pandal

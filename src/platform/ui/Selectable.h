#pragma once
// The shared part of buttons, toggles and sliders: whether the player can use
// it, and the tint of its target image for each state (normal, highlighted
// under the mouse, pressed, disabled). The tint multiplies the image's own
// colour, so code that recolours the image keeps its colour.
#include "platform/Component.h"
#include "platform/Enum.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ui/PointerHandler.h"

namespace pandal {

class Image;

PANDAL_ENUM(SelectionState, Normal, Highlighted, Pressed, Disabled)

class Selectable : public Component, public PointerPressHandler, public PointerHoverHandler {
    PANDAL_TYPE(Selectable)

    bool interactable = true;
    Ref<Image> targetGraphic; // the image on the same object when not set
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void SetInteractable(bool value) { interactable = value; }
    // Its own switch, its panel groups' and whether it runs at all.
    bool IsInteractable() const;
    SelectionState CurrentState() const;

    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    // The UI system's answer for a control in a hidden panel (faded out, not
    // blocking): its panels' say on interactable, resolved at this frame's
    // layout. Next frame the control tints from it rather than walking up.
    void RestInHiddenPanel(bool panelInteractable);
    // The UI system's layout found the control's panel showing: if the frame's
    // tint read a hidden panel's answer that no longer holds, tint again before
    // it is drawn.
    void ShowsAfterRest(bool panelInteractable);
    // The tint's colours, but only where they are not simply the target's own.
    void SaveExtra(Json& out) const override;
    bool LoadExtra(const Json& in, std::string& why) override;

protected:
    void ApplyTint();
    // Tells the UI system's click listeners that a player clicked this control.
    void AnnounceClick();

private:
    // The authored target, else the image on the same object.
    Image* Target() const;
    // Whether the panels above let it be used: the UI system's answer from the
    // last layout while it rested in a hidden panel, else walked up.
    bool PanelInteractable() const;
    SelectionState StateFor(bool panelInteractable) const;
    void ApplyTint(bool panelInteractable);
    // What a save without the tint's colours stands for: a started control's
    // target untinted by a state, a control not started untouched.
    void UsualTint(bool& usualTinted, Color& usualBase, Color& usualApplied) const;

    int pointersDown = 0;
    int pointersOver = 0;
    Color baseColor;
    Color lastApplied;
    bool tinted = false;
    // The image on the same object, found once rather than every frame.
    mutable Ref<Image> ownImage;
    // The frame whose layout last found it in a hidden panel (-1: none), the
    // panels' answer then, and the answer the latest tint read.
    long long restFrame = -1;
    bool restInteractable = true;
    bool tintedInteractable = true;
};

} // namespace pandal

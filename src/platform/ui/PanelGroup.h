#pragma once
// Fades and gates a whole subtree of UI elements. Nested groups combine: the
// alpha is the product, interactable and blocksRaycasts hold only where every
// group above agrees, unless a group ignores the groups above it. A hidden
// panel (alpha 0, not blocking) keeps its objects active, so their per-frame
// work goes on.
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class PanelGroup : public Component {
    PANDAL_TYPE(PanelGroup)

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float value) { alpha = value; }
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
};

// What the groups above an element (its own object's included) allow.
struct PanelState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Adds one group below the ones already combined.
    void Combine(const PanelGroup& group);
    // The state of an object from its own and its parents' enabled groups.
    static PanelState Of(const SceneObject& object);
    // Of(object).interactable, walking up only as far as the answer needs (controls ask every frame).
    static bool Interactable(const SceneObject& object);
    // Whether a player sees the object: active, and not faded out by any group above it.
    static bool Shows(const SceneObject& object);
    // Whether a player sees any of them; an empty handle shows nothing.
    static bool AnyShows(const std::vector<Ref<SceneObject>>& objects);
};

} // namespace pandal

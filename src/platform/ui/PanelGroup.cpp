#include "platform/ui/PanelGroup.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(PanelGroup, Component)
{
    type.Field("alpha", &PanelGroup::alpha).Range(0, 1)
        .Field("interactable", &PanelGroup::interactable)
        .Field("blocksRaycasts", &PanelGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &PanelGroup::ignoreParentGroups)
        .Operation("SetAlpha", &PanelGroup::SetAlpha)
        .Operation("SetInteractable", &PanelGroup::SetInteractable)
        .Operation("SetBlocksRaycasts", &PanelGroup::SetBlocksRaycasts);
}

namespace {
float ClampedAlpha(const PanelGroup& group) { return group.alpha >= 0.0f ? std::min(group.alpha, 1.0f) : 0.0f; }
} // namespace

void PanelState::Combine(const PanelGroup& group)
{
    // An authored alpha outside 0..1 (or NaN) must not brighten or poison the product.
    float a = ClampedAlpha(group);
    if (group.ignoreParentGroups)
        *this = PanelState{};
    alpha *= a;
    interactable = interactable && group.interactable;
    blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

namespace {
PanelState StateOf(const SceneObject& object, const TypeInfo& group)
{
    PanelState state = object.Parent() ? StateOf(*object.Parent(), group) : PanelState{};
    for (const auto& c : object.Components())
        if (&c->OwnType() == &group && c->IsEnabled())
            state.Combine(static_cast<const PanelGroup&>(*c));
    return state;
}
} // namespace

PanelState PanelState::Of(const SceneObject& object) { return StateOf(object, PanelGroup::StaticType()); }

namespace {
// The groups that count for an object, from the nearest up to the first that ignores the
// ones above (an object's later groups first, as they combine last), until one decides:
// decide gives 1 or 0 for an answer, -1 to go on. None decides: otherwise.
template <class Decide>
bool FromNearestGroup(const SceneObject& object, Decide decide, bool otherwise)
{
    const TypeInfo& type = PanelGroup::StaticType();
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        const auto& components = at->Components();
        for (auto c = components.rbegin(); c != components.rend(); ++c) {
            if (&(*c)->OwnType() != &type || !(*c)->IsEnabled())
                continue;
            const int answer = decide(static_cast<const PanelGroup&>(**c));
            if (answer >= 0)
                return answer != 0;
        }
    }
    return otherwise;
}

// A group that counts is faded out: the combined alpha is 0 whatever the others say.
bool FadedOut(const SceneObject& object)
{
    return FromNearestGroup(
        object, [](const PanelGroup& g) { return ClampedAlpha(g) <= 0.0f ? 1 : g.ignoreParentGroups ? 0 : -1; }, false);
}
} // namespace

bool PanelState::Interactable(const SceneObject& object)
{
    // The first that forbids decides; one that ignores the groups above ends the walk.
    return FromNearestGroup(
        object, [](const PanelGroup& g) { return !g.interactable ? 0 : g.ignoreParentGroups ? 1 : -1; }, true);
}

bool PanelState::Shows(const SceneObject& object)
{
    // Most panels asked about are hidden by a group close by: that answer needs no full walk.
    return object.IsActiveInHierarchy() && !FadedOut(object) && Of(object).alpha > 0.0f;
}

bool PanelState::AnyShows(const std::vector<Ref<SceneObject>>& objects)
{
    for (const Ref<SceneObject>& object : objects)
        if (object && Shows(*object))
            return true;
    return false;
}

} // namespace pandal

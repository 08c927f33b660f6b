/*
 * Works out world placements from a remembered parent placement, so neighbours under one parent
 * share a single walk up the tree.
 */
#include "platform/SiblingPlacement.h"

#include "platform/SceneObject.h"

namespace pandal {

void SiblingPlacement::Of(const SceneObject& object, Vec2& position, Vec2& scale)
{
    const SceneObject* parent = object.Parent();
    if (!parent) {
        position = object.localPosition;
        scale = object.localScale;
        return;
    }
    // Only the address is compared, so a parent moved meanwhile is not noticed.
    if (parent != lastParent) {
        parent->WorldPlacement(parentPosition, parentScale);
        lastParent = parent;
    }
    position = parentPosition + parentScale.Scaled(object.localPosition);
    scale = parentScale.Scaled(object.localScale);
}

} // namespace pandal

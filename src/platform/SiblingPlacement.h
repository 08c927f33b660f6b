#pragma once
// World placements of objects visited one after another: objects often sit
// side by side under one parent, so its placement is worked out once for a run
// of them. Good for one pass over a tree that does not change meanwhile.
#include "platform/Math.h"

namespace pandal {

class SceneObject;

class SiblingPlacement {
public:
    // As SceneObject::WorldPlacement gives it.
    void Of(const SceneObject& object, Vec2& position, Vec2& scale);

private:
    const SceneObject* lastParent = nullptr;
    Vec2 parentPosition, parentScale;
};

} // namespace pandal

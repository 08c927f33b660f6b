#pragma once
// An axis-aligned box collider (see Collider2D.h).
#include "platform/physics/Collider2D.h"

namespace pandal {

class BoxCollider2D : public Collider2D {
    PANDAL_TYPE(BoxCollider2D)

    Vec2 size{1.0f, 1.0f};

    Shape2D ShapeAt(Vec2 position, Vec2 scale) const override;
};

} // namespace pandal

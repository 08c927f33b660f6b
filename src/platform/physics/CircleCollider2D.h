#pragma once
// A circle collider (see Collider2D.h).
#include "platform/physics/Collider2D.h"

namespace pandal {

class CircleCollider2D : public Collider2D {
    PANDAL_TYPE(CircleCollider2D)

    float radius = 0.5f;

    Shape2D ShapeAt(Vec2 position, Vec2 scale) const override;
};

} // namespace pandal

/*
 * Gives a box collider its world-space box, taking the size and offset through the object's scale.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(BoxCollider2D, Collider2D) { type.Field("size", &BoxCollider2D::size).Range(0, 1e5); }

Shape2D BoxCollider2D::ShapeAt(Vec2 position, Vec2 scale) const
{
    // fabs keeps mirrored objects from getting negative half sizes: size.x 2 at scale.x -3 gives
    // 3.
    return Shape2D::Box(position + scale.Scaled(offset),
                        {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f});
}

} // namespace pandal

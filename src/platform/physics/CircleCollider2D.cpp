/*
 * Gives a circle collider its world-space circle under the object's scale.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(CircleCollider2D, Collider2D) { type.Field("radius", &CircleCollider2D::radius).Range(0, 1e5); }

Shape2D CircleCollider2D::ShapeAt(Vec2 position, Vec2 scale) const
{
    // A circle cannot stretch, so the larger scale wins: radius 0.5 at scale (2, -3) gives 1.5.
    return Shape2D::Circle(position + scale.Scaled(offset),
                           std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

} // namespace pandal

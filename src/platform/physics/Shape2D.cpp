/*
 * Tests boxes and circles against points and each other. ContactDistance takes the offset across
 * an axis and gives the centre distance along it at which two shapes just touch; Overlaps compares
 * the actual distance with that. Strict comparisons keep shared edges from overlapping, while
 * Contains counts its edges as inside.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace pandal {

namespace {
float Along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float Across(Vec2 v, int axis) { return axis == 0 ? v.y : v.x; }
} // namespace

bool Shape2D::Contains(Vec2 point) const
{
    Vec2 d = point - centre;
    if (kind == Kind::Box)
        return std::fabs(d.x) <= halfSize.x && std::fabs(d.y) <= halfSize.y;
    return d.x * d.x + d.y * d.y <= radius * radius;
}

float Shape2D::HalfExtent(int axis) const { return kind == Kind::Box ? Along(halfSize, axis) : radius; }

bool Shape2D::Overlaps(const Shape2D& other) const
{
    float distance = 0.0f;
    // One axis is enough, since the contact distance along x already accounts for the offset in y.
    if (!ContactDistance(other, 0, distance))
        return false;
    return std::fabs(other.centre.x - centre.x) < distance;
}

bool Shape2D::ContactDistance(const Shape2D& other, int axis, float& distance) const
{
    const float across = std::fabs(Across(other.centre - centre, axis));
    if (kind == Kind::Box && other.kind == Kind::Box) {
        if (across >= Across(halfSize, axis) + Across(other.halfSize, axis))
            return false;
        distance = Along(halfSize, axis) + Along(other.halfSize, axis);
        return true;
    }
    if (kind == Kind::Circle && other.kind == Kind::Circle) {
        const float reach = radius + other.radius;
        if (across >= reach)
            return false;
        // Radii 3 and 2 with centres 3 apart across the axis touch at sqrt(25 - 9) = 4 along it.
        distance = std::sqrt(reach * reach - across * across);
        return true;
    }
    // A box and a circle: beside the box's flat side the circle touches with its
    // full radius; past the box's corner it touches the corner with a chord.
    const Shape2D& box = kind == Kind::Box ? *this : other;
    const float r = kind == Kind::Box ? other.radius : radius;
    const float boxAcross = Across(box.halfSize, axis);
    const float boxAlong = Along(box.halfSize, axis);
    if (across < boxAcross) {
        distance = boxAlong + r;
        return true;
    }
    const float beyond = across - boxAcross;
    if (beyond >= r)
        return false;
    // With a box half-size of 2 both ways, radius 5 and an offset of 5, beyond is 3 and the
    // distance 2 + 4 = 6.
    distance = boxAlong + std::sqrt(r * r - beyond * beyond);
    return true;
}

} // namespace pandal

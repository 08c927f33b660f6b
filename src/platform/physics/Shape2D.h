#pragma once
// A collider's shape in world space: an axis-aligned box or a circle, and the
// few tests the bodies, triggers and point queries need. Touching is not
// overlapping: shapes that only share an edge do not overlap.
#include "platform/Math.h"

namespace pandal {

struct Shape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 centre;
    Vec2 halfSize; // boxes
    float radius = 0.0f; // circles

    static Shape2D Box(Vec2 centre, Vec2 halfSize) { return {Kind::Box, centre, halfSize, 0.0f}; }
    static Shape2D Circle(Vec2 centre, float radius) { return {Kind::Circle, centre, {}, radius}; }

    bool Contains(Vec2 point) const;
    bool Overlaps(const Shape2D& other) const;
    // Half the extent across the given axis (0 = x, 1 = y).
    float HalfExtent(int axis) const;
    // How far apart the centres of this and other must be along `axis` for them
    // not to overlap, given their offset across it; false when they cannot
    // overlap at that offset whatever the distance along the axis.
    bool ContactDistance(const Shape2D& other, int axis, float& distance) const;
};

} // namespace pandal

#pragma once
// Point queries on the 2D world, for pointer picking. Every switched-on
// collider counts, triggers too; a point on an edge is inside. When several
// colliders hold the point, the one drawn on top comes first: ranked by the
// sprite renderer on the collider's object (else the first one below it) in
// drawing order (DrawOrder.h); colliders that draw nothing come after those
// that do; ties go to the later object in hierarchy order.
#include <vector>

#include "platform/Math.h"

namespace pandal {

class Collider2D;
class Engine;

class Physics2D {
public:
    static std::vector<Collider2D*> OverlapPointAll(const Engine* engine, Vec2 worldPoint);
    // The topmost collider at the point, or null.
    static Collider2D* OverlapPoint(const Engine* engine, Vec2 worldPoint);
    // A ray of zero length: the same as OverlapPoint.
    static Collider2D* RaycastPoint(const Engine* engine, Vec2 worldPoint);
};

} // namespace pandal

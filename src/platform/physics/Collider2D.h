#pragma once
// The base of the 2D colliders. A collider belongs to the nearest body on its
// object or above it (none: it stands still). A solid collider stops bodies;
// a trigger stops nothing and reports entries instead: when a collider of one
// body starts to overlap a trigger (or a trigger of a body starts to overlap
// any collider), OnTriggerEnter(other) runs on the components of both
// colliders' objects (and of their bodies' objects), once per entry.
// Switching a collider off (disabling it, or hiding its object) takes it out of
// the world at once and forgets its overlaps: switched on again inside a
// trigger, it enters again.
//
// Size and offset are in the object's local units; the world scale applies
// (a circle takes the larger of the two scales).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/physics/Shape2D.h"

namespace pandal {

class Rigidbody2D;

class Collider2D : public Component {
    PANDAL_TYPE(Collider2D)

    Vec2 offset;
    bool isTrigger = false;

    Shape2D WorldShape() const;
    // The shape with the object at this world position and scale.
    virtual Shape2D ShapeAt(Vec2 position, Vec2 scale) const = 0;
    // The body this collider moves with, or null.
    Rigidbody2D* AttachedBody() const;
    bool OverlapPoint(Vec2 worldPoint) const { return WorldShape().Contains(worldPoint); }

    void SetTrigger(bool value) { isTrigger = value; }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pandal

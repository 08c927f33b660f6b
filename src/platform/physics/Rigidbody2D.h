#pragma once
// A 2D body: its object moves by velocity every fixed step (no gravity: the
// maps are seen from above). A Dynamic body is stopped by solid colliders,
// one axis at a time, so it slides along walls (its velocity into the wall
// becomes 0); a Kinematic body goes through
// everything; a Static body never moves. Every kind meets triggers. The
// colliders on the body's object and below it (up to another body) move
// with it.
#include "platform/Component.h"
#include "platform/Enum.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

PANDAL_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)

class Rigidbody2D : public Component {
    PANDAL_TYPE(Rigidbody2D)

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    Vec2 velocity;

    Vec2 Position() const;
    void SetVelocity(Vec2 value) { velocity = value; }
    // Moves the body's object now, through walls; it stays there for the next step.
    void MovePosition(Vec2 worldPosition);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pandal

/*
 * Connects a collider to the rest of the world: it is on the physics system's list while switched
 * on, finds its body by looking up from its own object, and builds its shape from the object's
 * placement at the moment of the call, leaving the geometry to ShapeAt.
 */
#include "platform/physics/Collider2D.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace pandal {

PANDAL_REGISTER(Collider2D, Component)
{
    type.Field("offset", &Collider2D::offset).Range(-1e6, 1e6)
        .Field("isTrigger", &Collider2D::isTrigger)
        .Operation("SetTrigger", &Collider2D::SetTrigger);
}

namespace {
PhysicsSystem* PhysicsOf(const Component& component)
{
    Engine* engine = component.GetEngine();
    // Null without an engine; OnEnable and OnDisable then do nothing.
    return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}
} // namespace

Rigidbody2D* Collider2D::AttachedBody() const { return Owner().GetComponentInParent<Rigidbody2D>(); }

Shape2D Collider2D::WorldShape() const
{
    Vec2 position, scale;
    Owner().WorldPlacement(position, scale);
    return ShapeAt(position, scale);
}

void Collider2D::OnEnable()
{
    if (PhysicsSystem* physics = PhysicsOf(*this))
        physics->Register(*this);
}

void Collider2D::OnDisable()
{
    if (PhysicsSystem* physics = PhysicsOf(*this))
        physics->Unregister(*this);
}

} // namespace pandal

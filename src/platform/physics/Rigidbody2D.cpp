/*
 * Keeps a body on the physics system's list while it is switched on and passes its position to and
 * from the owning object; velocity is only stored here and takes effect in
 * PhysicsSystem::Simulate.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace pandal {

PANDAL_REGISTER(Rigidbody2D, Component)
{
    type.Field("bodyType", &Rigidbody2D::bodyType).Field("velocity", &Rigidbody2D::velocity).Range(-1e5, 1e5);
}

namespace {
PhysicsSystem* PhysicsOf(const Component& component)
{
    Engine* engine = component.GetEngine();
    // Without an engine there is no list to join, so switching on or off does nothing.
    return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}
} // namespace

Vec2 Rigidbody2D::Position() const { return Owner().WorldPosition(); }

void Rigidbody2D::MovePosition(Vec2 worldPosition) { Owner().SetWorldPosition(worldPosition); }

void Rigidbody2D::OnEnable()
{
    if (PhysicsSystem* physics = PhysicsOf(*this))
        physics->Register(*this);
}

void Rigidbody2D::OnDisable()
{
    if (PhysicsSystem* physics = PhysicsOf(*this))
        physics->Unregister(*this);
}

} // namespace pandal

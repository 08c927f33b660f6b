/*
 * Answers point queries by forwarding to the engine's PhysicsSystem, which ranks the hits topmost
 * first. OverlapPoint runs that full query and takes the front; a null engine or absent system
 * gives no hits.
 */
#include "platform/physics/Physics2D.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace pandal {

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Engine* engine, Vec2 worldPoint)
{
    std::vector<Collider2D*> hits;
    if (PhysicsSystem* physics = engine ? engine->GetSystem<PhysicsSystem>() : nullptr)
        physics->OverlapPointAll(worldPoint, hits);
    return hits;
}

Collider2D* Physics2D::OverlapPoint(const Engine* engine, Vec2 worldPoint)
{
    std::vector<Collider2D*> hits = OverlapPointAll(engine, worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

Collider2D* Physics2D::RaycastPoint(const Engine* engine, Vec2 worldPoint) { return OverlapPoint(engine, worldPoint); }

} // namespace pandal

/*
 * Gives an object entering the trigger this zone's sorting order, provided it carries a
 * PlayerMovement; other objects only have their name logged.
 */
#include "world/MiddorCollider.h"

#include "platform/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/world/SpriteRenderer.h"
#include "world/PlayerMovement.h"

namespace pandal {

PANDAL_REGISTER(MiddorCollider, Component)
{
    type.Field("sortingOrderNo", &MiddorCollider::sortingOrderNo).Range(-32768, 32767);
}

void MiddorCollider::OnTriggerEnter(Collider2D& other)
{
    SceneObject& entering = other.Owner();
    Log::Write(entering.name);
    if (!entering.GetComponent<PlayerMovement>())
        return;
    // The search takes in child objects, and only the one sprite it returns is reordered.
    if (SpriteRenderer* sprite = entering.GetComponentInChildren<SpriteRenderer>())
        sprite->SetSortingOrder(sortingOrderNo);
    else
        LogFieldFault("sortingOrderNo", ("has no sprite to order on " + entering.Path()).c_str());
}

} // namespace pandal

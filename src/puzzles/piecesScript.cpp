/*
 * Decides each frame what becomes of a piece that is neither held nor placed: near its solution it
 * snaps, elsewhere it returns to its tray slot. DragAndDrop_ fills in both positions and sets
 * Selected while the piece is held. Snap and ResetPostion are opposites and must undo each other's
 * flag, drawing order, collider and tint.
 */
#include "puzzles/piecesScript.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"
#include "puzzles/DragAndDrop_.h"

namespace pandal {

PANDAL_REGISTER(piecesScript, Component)
{
    type.Field("RightPosition", &piecesScript::RightPosition).Range(-1e6, 1e6)
        .Field("InRightPosition", &piecesScript::InRightPosition)
        .Field("Selected", &piecesScript::Selected)
        .Field("startPosition", &piecesScript::startPosition).Range(-1e6, 1e6)
        .Operation("ResetPostion", &piecesScript::ResetPostion);
}

void piecesScript::OnStart() { LogPosition(); }

void piecesScript::OnFrame()
{
    const Vec2 at = Owner().WorldPosition();
    // Measured in world space like RightPosition, while startPosition is local to the parent; the
    // two must not be mixed. A piece exactly 0.5 away does not snap.
    const float distance = std::hypot(at.x - RightPosition.x, at.y - RightPosition.y);
    if (distance < snapDistance) {
        if (!Selected && !InRightPosition)
            Snap();
    } else if (!Selected && !InRightPosition) {
        // Runs every frame for a loose piece, so moving one by other means does not last unless it
        // lands within snapping distance.
        Owner().localPosition = startPosition;
    }
}

void piecesScript::Snap()
{
    Owner().SetWorldPosition(RightPosition);
    // Must be set before the completion check below, or the last piece would count as still
    // missing. It also keeps OnFrame from snapping again.
    InRightPosition = true;
    SetDrawingOrder(0);
    if (auto* box = GetComponent<BoxCollider2D>())
        box->Disable();
    else
        LogFieldFault("BoxCollider2D", "is not on the piece");
    Tint(placedColor);
    if (auto* jigsaw = GetComponentInParent<DragAndDrop_>())
        jigsaw->CheckIfPuzzleIsComplete();
    else
        LogFieldFault("DragAndDrop_", "is not on the piece or above it");
}

void piecesScript::ResetPostion()
{
    // -10 to 29, both included.
    Owner().localPosition = {static_cast<float>(Random::Range(-10, 30)), -20.0f};
    // Makes the piece loose again: Pick accepts it and OnFrame may move it.
    InRightPosition = false;
    SetDrawingOrder(5);
    if (auto* box = GetComponent<BoxCollider2D>())
        box->Enable();
    else
        LogFieldFault("BoxCollider2D", "is not on the piece");
    Tint(Color{});
    LogPosition();
}

void piecesScript::SetDrawingOrder(std::int32_t order)
{
    if (auto* group = GetComponent<SortingGroup>())
        group->SetSortingOrder(order);
    else
        LogFieldFault("SortingGroup", "is not on the piece");
}

void piecesScript::Tint(Color color)
{
    if (auto* sprite = GetComponentInChildren<SpriteRenderer>())
        sprite->SetColor(color);
    else
        LogFieldFault("SpriteRenderer", "is not on the piece or below it");
}

void piecesScript::LogPosition() const
{
    const Vec2 at = Owner().WorldPosition();
    Log::Write("(" + FormatNumber(at.x) + ", " + FormatNumber(at.y) + ", 0)");
}

} // namespace pandal

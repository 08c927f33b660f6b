#pragma once
// One jigsaw piece: let go within 0.5 of its place it snaps there, turns
// light green and can no longer be picked; let go anywhere else it goes back
// to its tray slot. It never snaps while held.
//
// The piece's object carries the tag "Puzzle", a BoxCollider2D (what the
// pointer picks), a SortingGroup (its drawing order) and a SpriteRenderer on
// itself or below (tinted).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

class piecesScript final : public Component {
    PANDAL_TYPE(piecesScript)

    static constexpr float snapDistance = 0.5f;
    static constexpr Color placedColor{0x99 / 255.0f, 1.0f, 0x99 / 255.0f, 1.0f};

    Vec2 RightPosition;  // world
    bool InRightPosition = false;
    bool Selected = false;
    Vec2 startPosition;  // the tray slot, local

    void OnStart() override;
    void OnFrame() override;

    // For a new attempt: a random spot in the tray's row, white, pickable, drawn
    // at order 5; the next frame sends it to its slot.
    void ResetPostion();

    void SetDrawingOrder(std::int32_t order);

private:
    void Snap();
    void Tint(Color color);
    void LogPosition() const;
};

} // namespace pandal

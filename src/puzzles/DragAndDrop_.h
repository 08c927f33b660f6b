#pragma once
// The jigsaw's root: lays its pieces out in a row (the tray), picks the piece
// under the pointer, drags it by its origin, and raises jigsawCorrectEvent
// when a check finds every piece in place. Each pick draws the piece above
// every piece picked before it: OIL only grows.
#include <cstdint>
#include <vector>

#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/world/Camera.h"
#include "puzzles/piecesScript.h"

namespace pandal {

class Collider2D;

class DragAndDrop_ final : public Component {
    PANDAL_TYPE(DragAndDrop_)

    static constexpr const char* pieceTag = "Puzzle";
    // The tray: local x from -18, 4 apart, at local y -20.
    static constexpr float trayLeft = -18.0f;
    static constexpr float traySpacing = 4.0f;
    static constexpr float trayY = -20.0f;

    Ref<SceneObject> SelectedPiece;
    std::int32_t OIL = 1;
    std::vector<Ref<piecesScript>> puzzlePieces;
    Ref<TGameEvent> jigsawCorrectEvent;
    Ref<Camera> jigsawCamera;

    void OnStart() override;
    void OnFrame() override;

    void CheckIfPuzzleIsComplete();

private:
    void Pick(Collider2D& hit);

    bool cameraFaultLogged = false;
};

} // namespace pandal

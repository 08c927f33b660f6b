/*
 * Starts a jigsaw by recording where its pieces lie as the solution and moving them to the tray,
 * then turns pointer presses and releases into picking, dragging and dropping one piece at a time.
 * SelectedPiece is the piece held, and the piece's own Selected flag mirrors it. Dropping only
 * clears the two: the piece itself decides in its frame step whether it snaps or goes back, and a
 * snap calls back into CheckIfPuzzleIsComplete.
 */
#include "puzzles/DragAndDrop_.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/PointerRouter.h"

namespace pandal {

PANDAL_REGISTER(DragAndDrop_, Component)
{
    type.Field("SelectedPiece", &DragAndDrop_::SelectedPiece)
        .Field("OIL", &DragAndDrop_::OIL).Range(0, 1e6)
        .Field("puzzlePieces", &DragAndDrop_::puzzlePieces)
        .Field("jigsawCorrectEvent", &DragAndDrop_::jigsawCorrectEvent)
        .Field("jigsawCamera", &DragAndDrop_::jigsawCamera)
        .Operation("CheckIfPuzzleIsComplete", &DragAndDrop_::CheckIfPuzzleIsComplete);
}

void DragAndDrop_::OnStart()
{
    std::vector<Component*> found;
    Owner().FindComponentsInChildren(piecesScript::StaticType(), found, false);
    puzzlePieces.clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        auto* piece = static_cast<piecesScript*>(found[i]);
        SceneObject& object = piece->Owner();
        // The place in the scene is the solution, so it must be read before the next line moves
        // the piece to the tray. The third piece (i = 2) goes to local x -18 + 4 * 2 = -10.
        piece->RightPosition = object.WorldPosition();
        object.localPosition = {trayLeft + traySpacing * static_cast<float>(i), trayY};
        piece->startPosition = object.localPosition;
        puzzlePieces.emplace_back(piece);
    }
}

void DragAndDrop_::OnFrame()
{
    Engine* engine = GetEngine();
    InputSystem* input = engine ? engine->GetSystem<InputSystem>() : nullptr;
    Camera* camera = jigsawCamera.Get();
    if (!camera) {
        // Logged once, not on every frame the camera is missing.
        if (!cameraFaultLogged)
            LogFieldFault("jigsawCamera");
        cameraFaultLogged = true;
        return;
    }
    if (!input)
        return;

    if (input->PointerPressed()) {
        const Vec2 p = camera->ScreenToWorldPoint(input->PointerPosition());
        // The topmost collider drawn at the point: overlapping pieces give the one on top.
        Collider2D* hit = Physics2D::RaycastPoint(engine, p);
        if (!hit)
            return;
        // A box in front of the board (a stage card, the verdict) takes the finger, not the piece under it.
        const int pointerId = input->TouchCount() > 0 ? input->GetTouch(0).fingerId : kMousePointerId;
        const PointerRouter* router = engine->GetSystem<PointerRouter>();
        if (!router || !router->IsPointerOverUI(pointerId))
            Pick(*hit);
    }
    // Handled after the press, so a press and release in one frame picks the piece and drops it
    // again.
    if (input->PointerReleased() && SelectedPiece) {
        if (auto* piece = SelectedPiece->GetComponent<piecesScript>())
            piece->Selected = false;
        SelectedPiece = nullptr;
    }
    if (SceneObject* held = SelectedPiece.Get())
        held->SetWorldPosition(camera->ScreenToWorldPoint(input->PointerPosition()));
}

void DragAndDrop_::Pick(Collider2D& hit)
{
    SceneObject& object = hit.Owner();
    auto* piece = object.GetComponent<piecesScript>();
    if (object.tag != pieceTag || !piece || piece->InRightPosition)
        return;
    SelectedPiece = &object;
    piece->Selected = true;
    // The order is used before it grows: from the default of 1 the first pick draws at 1 and the
    // second at 2, both above placed pieces, which go to 0.
    piece->SetDrawingOrder(OIL);
    ++OIL;
}

void DragAndDrop_::CheckIfPuzzleIsComplete()
{
    Log::Write("Checking pieces");
    // Empty handles are passed over, so a piece that no longer exists does not block completion.
    for (const Ref<piecesScript>& piece : puzzlePieces)
        if (piece && !piece->InRightPosition)
            return;
    if (jigsawCorrectEvent)
        jigsawCorrectEvent->Raise();
    else
        LogFieldFault("jigsawCorrectEvent");
}

} // namespace pandal

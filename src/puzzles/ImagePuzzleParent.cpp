/*
 * Gathers the PuzzleImage components under this object at start and, when CheckPuzzleCorrect is
 * called, compares each toggle with its picture's flag. One mismatch is enough for the wrong
 * panel; with none, the score rises and the correct panel shows. A missing toggle, score or panel
 * is logged and the check carries on.
 */
#include "puzzles/ImagePuzzleParent.h"

#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(ImagePuzzleParent, Component)
{
    type.Field("puzzleImages", &ImagePuzzleParent::puzzleImages)
        .Field("panelCorrect", &ImagePuzzleParent::panelCorrect)
        .Field("panleWrong", &ImagePuzzleParent::panleWrong)
        .Field("playerScore", &ImagePuzzleParent::playerScore)
        .Operation("CheckPuzzleCorrect", &ImagePuzzleParent::CheckPuzzleCorrect);
}

void ImagePuzzleParent::OnStart()
{
    std::vector<Component*> found;
    Owner().FindComponentsInChildren(PuzzleImage::StaticType(), found, false);
    // The pictures found in the scene replace whatever puzzleImages held, so running this again
    // leaves no duplicates.
    puzzleImages.clear();
    for (Component* image : found)
        puzzleImages.emplace_back(static_cast<PuzzleImage*>(image));
}

void ImagePuzzleParent::CheckPuzzleCorrect()
{
    int wrong = 0;
    for (const Ref<PuzzleImage>& ref : puzzleImages) {
        PuzzleImage* image = ref.Get();
        if (!image)
            continue;
        // A picture without its toggle reads as switched off.
        bool on = false;
        if (Toggle* toggle = image->correctToggle.Get())
            on = toggle->isOn;
        else
            image->LogFieldFault("correctToggle");
        // A wrong picture left on and a right one left off count alike: toggles on, off, off
        // against flags true, false, true give 1.
        if (on != image->isCorrectImage)
            ++wrong;
    }
    if (wrong > 0) {
        ShowPanel(panleWrong, "panleWrong");
        return;
    }
    if (FloatVarriable* score = playerScore.Get())
        score->Value += pointsForRightChoice;
    else
        LogFieldFault("playerScore");
    ShowPanel(panelCorrect, "panelCorrect");
}

void ImagePuzzleParent::ShowPanel(const Ref<SceneObject>& panel, const char* field) const
{
    if (SceneObject* object = panel.Get())
        object->Show();
    else
        LogFieldFault(field);
}

} // namespace pandal

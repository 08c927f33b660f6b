#pragma once
// An image-choice quiz: right when every right picture is switched on and
// every other one off. A right check adds 5 to the score and shows the
// correct panel; a wrong one shows the wrong panel. Neither panel is hidden
// here and the toggles stay as they are.
#include <vector>

#include "core/FloatVarriable.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "puzzles/PuzzleImage.h"

namespace pandal {

class ImagePuzzleParent final : public Component {
    PANDAL_TYPE(ImagePuzzleParent)

    static constexpr float pointsForRightChoice = 5.0f;

    std::vector<Ref<PuzzleImage>> puzzleImages;
    Ref<SceneObject> panelCorrect;
    Ref<SceneObject> panleWrong;
    Ref<FloatVarriable> playerScore;

    void OnStart() override;

    void CheckPuzzleCorrect();

private:
    void ShowPanel(const Ref<SceneObject>& panel, const char* field) const;
};

} // namespace pandal

#pragma once
// The result screen: the rewards and punishments earned, after the authored
// heading, and the score out of 100; play again or quit.
#include "core/FloatVarriable.h"
#include "core/SelectedObjects.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace pandal {

class Results final : public Component {
    PANDAL_TYPE(Results)

    Ref<Text> textVerdict;
    Ref<Text> textScore;
    Ref<SelectedObjects> selctedObjets;
    Ref<FloatVarriable> playerScore;

    // Appends the lists to what the verdict already shows; the marks are
    // labels only, and the score is shown as it stands, unclamped.
    void ShowFinalScores();
    // The running scene again, from its build index: a whole fresh festival.
    void Quit();
    // Whatever quitting is on this front end (see Engine::Quit).
    void QuitGame();
};

} // namespace pandal

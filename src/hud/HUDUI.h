#pragma once
// The strip over the map: the budget still available, the money spent, the
// score, and the festival day with the in-game time. The labels show what the
// shared values held at the last UpdateUI; the scene decides when that runs.
#include "core/FloatVarriable.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/ui/Text.h"

namespace pandal {

class HUDUI final : public Component {
    PANDAL_TYPE(HUDUI)

    // Seconds the score display pulses before it is stopped and set back to its size.
    static constexpr float scoreAnimationSeconds = 3.0f;

    Ref<FloatVarriable> totalBudget;
    Ref<FloatVarriable> budgetSpent;
    Ref<FloatVarriable> inGameMinutes;
    Ref<FloatVarriable> dayCount;
    Ref<FloatVarriable> currentScore;
    Ref<Text> textTotalBudget;
    Ref<Text> textBudgetSpent;
    Ref<Text> textDateTime;
    Ref<Text> textScore;
    Ref<ClipAnimation> scoreAnimation;

    void OnStart() override;
    void OnContinuation(const std::string& name, double value) override;

    void UpdateUI();
    void UpdateScoreAnimation();

private:
    void ShowDateTime();
    void stopScoreAnimation();
    // False, with one log line naming the field, when a reference is empty.
    bool Has(const RefBase& ref, const char* field) const;
};

} // namespace pandal

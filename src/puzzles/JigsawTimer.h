#pragma once
// The jigsaw's countdown. It counts fixed steps, not seconds: one counted
// second is 61 steps, whatever the step's length. The label is written only
// when a second is counted.
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace pandal {

class JigsawTimer final : public Component {
    PANDAL_TYPE(JigsawTimer)

    Ref<Text> textTimer;
    float totalTimerInSec = 0.0f;
    float timerValue = 0.0f;
    float tick = 0.0f;
    Ref<TGameEvent> eventJigswaTimerOver;

    void OnFixedStep() override;

    // Back to 0 and raises eventJigswaTimerOver, also when the scene calls it.
    void ResetTimer();
};

} // namespace pandal

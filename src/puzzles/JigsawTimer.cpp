/*
 * Counts fixed steps into tick, turns each full run into one counted second and writes the time
 * left. At the total it starts over from 0 and raises the event; nothing here stops the count.
 */
#include "puzzles/JigsawTimer.h"

#include "platform/NumberFormat.h"

namespace pandal {

PANDAL_REGISTER(JigsawTimer, Component)
{
    type.Field("textTimer", &JigsawTimer::textTimer)
        .Field("totalTimerInSec", &JigsawTimer::totalTimerInSec).Range(0, 1e6)
        .Field("timerValue", &JigsawTimer::timerValue).Range(0, 1e6)
        .Field("tick", &JigsawTimer::tick).Range(0, 1e6)
        .Field("eventJigswaTimerOver", &JigsawTimer::eventJigswaTimerOver)
        .Operation("ResetTimer", &JigsawTimer::ResetTimer);
}

void JigsawTimer::OnFixedStep()
{
    tick += 1.0f;
    if (!(tick > 60.0f))
        return;
    timerValue += 1.0f;
    tick = 0.0f;
    if (Text* label = textTimer.Get())
        label->SetText("Time left : " + FormatNumber(totalTimerInSec - timerValue) + " sec");
    else
        LogFieldFault("textTimer");
    // Tested after the label is written: with a total of 90 the 90th counted second shows 0, then
    // the timer resets.
    if (totalTimerInSec <= timerValue)
        ResetTimer();
}

void JigsawTimer::ResetTimer()
{
    timerValue = 0.0f;
    if (eventJigswaTimerOver)
        eventJigswaTimerOver->Raise();
    else
        LogFieldFault("eventJigswaTimerOver");
}

} // namespace pandal

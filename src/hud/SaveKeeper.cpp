/*
 * Decides when the engine saves. OnFixedStep asks for a save when the in-game hour changes or the
 * clock stops; OnFrame waits for the result screen, then sets finished and clears the save. From
 * then on Save does nothing and OnEnable no longer allows saving.
 */
#include "hud/SaveKeeper.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(SaveKeeper, Component)
{
    type.Field("inGameMinute", &SaveKeeper::inGameMinute)
        .Field("clock", &SaveKeeper::clock)
        .Field("results", &SaveKeeper::results)
        .Field("notice", &SaveKeeper::notice)
        .Field("noticeBox", &SaveKeeper::noticeBox)
        .Field("noticeText", &SaveKeeper::noticeText)
        .Operation("Save", &SaveKeeper::Save)
        .Operation("ClearSave", &SaveKeeper::ClearSave)
        .Operation("CloseNotice", &SaveKeeper::CloseNotice);
    type.State("lastHour", &SaveKeeper::lastHour)
        .State("timerWasOn", &SaveKeeper::timerWasOn)
        .State("finished", &SaveKeeper::finished);
}

void SaveKeeper::OnEnable()
{
    if (Engine* engine = GetEngine())
        engine->AllowSaving(!finished);
}

void SaveKeeper::OnDisable()
{
    if (Engine* engine = GetEngine())
        engine->AllowSaving(false);
}

void SaveKeeper::OnStart()
{
    StringVarriable* line = notice.Get();
    if (!line || line->Value.empty())
        return;
    if (Text* text = noticeText.Get())
        text->SetText(line->Value);
    if (SceneObject* box = noticeBox.Get())
        box->Show();
    else
        LogFieldFault("noticeBox");
    // Emptied so that the notice is shown once, even where its box is missing.
    line->Value.clear();
}

void SaveKeeper::OnFixedStep()
{
    if (finished)
        return;
    if (const FloatVarriable* minute = inGameMinute.Get()) {
        // Minute 119 gives hour 1 and minute 120 gives hour 2, which saves. A lastHour of -1 means
        // no hour seen yet, so the first step only records.
        const auto hour = static_cast<std::int32_t>(std::floor(minute->Value / 60.0f));
        if (lastHour >= 0 && hour != lastHour)
            Save();
        lastHour = hour;
    }
    // The clock stops at each day's end (and the scheduling day's, when the festival starts).
    const bool timerOn = clock && clock->isTimerOn;
    if (timerWasOn && !timerOn)
        Save();
    timerWasOn = timerOn;
}

void SaveKeeper::OnFrame()
{
    if (finished || !results || !results->IsActiveInHierarchy())
        return;
    // Set before ClearSave, which passes the opposite of this flag to AllowSaving; in the other
    // order saving would be allowed again.
    finished = true;
    ClearSave();
}

void SaveKeeper::Save()
{
    if (Engine* engine = GetEngine(); engine && !finished)
        engine->RequestSave();
}

void SaveKeeper::ClearSave()
{
    if (Engine* engine = GetEngine()) {
        engine->ClearSave();
        engine->AllowSaving(!finished);
    }
}

void SaveKeeper::CloseNotice()
{
    if (SceneObject* box = noticeBox.Get())
        box->Hide();
}

} // namespace pandal

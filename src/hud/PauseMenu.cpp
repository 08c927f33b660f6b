/*
 * Freezes game time behind a panel and gives it back. The paused flag guards the kept time scale:
 * Pause records the scale only on the way in, and Resume or OnDestroy restores it only while the
 * flag is set.
 */
#include "hud/PauseMenu.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal {

PANDAL_REGISTER(PauseMenu, Component)
{
    type.Field("panel", &PauseMenu::panel)
        .Field("titleScene", &PauseMenu::titleScene)
        .Operation("Pause", &PauseMenu::Pause)
        .Operation("Resume", &PauseMenu::Resume)
        .Operation("QuitToTitle", &PauseMenu::QuitToTitle);
    type.State("paused", &PauseMenu::paused).State("scaleBefore", &PauseMenu::scaleBefore).Positive(100);
}

void PauseMenu::Pause()
{
    if (!paused) {
        paused = true;
        // A scale already at zero would make Resume leave time standing, so 1 is kept in its
        // place; 0.5 comes back as 0.5.
        scaleBefore = Time::TimeScale() > 0.0f ? Time::TimeScale() : 1.0f;
        Time::SetTimeScale(0.0f);
        Log::Write("Paused");
    }
    if (SceneObject* box = panel.Get())
        box->Show();
    else
        LogFieldFault("panel");
    if (Engine* engine = GetEngine())
        engine->RequestSave();
}

void PauseMenu::Resume()
{
    if (SceneObject* box = panel.Get())
        box->Hide();
    if (!paused)
        return;
    paused = false;
    Time::SetTimeScale(scaleBefore);
    Log::Write("Resumed");
}

void PauseMenu::QuitToTitle()
{
    Engine* engine = GetEngine();
    if (!engine)
        return;
    std::string why;
    // Written at once rather than requested, because the scene is about to be replaced. A failed
    // write is logged and the quit goes on.
    if (engine->SavingAllowed() && engine->Saves() && !engine->WriteSave(why))
        Log::Write("Save: " + why);
    Resume();
    engine->LoadScene(titleScene);
}

// Time belongs to the whole run: a pause never outlives the scene that made it.
void PauseMenu::OnDestroy()
{
    if (paused)
        Time::SetTimeScale(scaleBefore);
}

} // namespace pandal

/*
 * Chooses the title's buttons from what the engine says about the save, then carries out the
 * player's choice. OnStart shows either Play alone or Continue and New festival, and with a save
 * it also prepares the festival ahead of the tap. Continue restores that save and falls back to a
 * fresh festival scene if this fails.
 */
#include "hud/ContinueGame.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(ContinueGame, Component)
{
    type.Field("playButton", &ContinueGame::playButton)
        .Field("continueButton", &ContinueGame::continueButton)
        .Field("newButton", &ContinueGame::newButton)
        .Field("savedAt", &ContinueGame::savedAt)
        .Field("notice", &ContinueGame::notice)
        .Field("festivalNotice", &ContinueGame::festivalNotice)
        .Field("festivalScene", &ContinueGame::festivalScene)
        .Operation("Continue", &ContinueGame::Continue)
        .Operation("NewFestival", &ContinueGame::NewFestival);
}

void ContinueGame::OnStart()
{
    Engine* engine = GetEngine();
    std::string why;
    const std::string described = engine ? engine->DescribeSave(why) : std::string();
    // An empty description has two meanings: with a reason the save could not be read, without one
    // there is simply nothing to continue. Only the first shows the notice; both leave Play on
    // screen.
    if (engine && described.empty() && !why.empty()) {
        if (Text* line = notice.Get()) {
            line->SetText(unreadable);
            line->Owner().Show();
        }
    }
    if (Text* text = savedAt.Get())
        text->SetText(described);
    Show(!described.empty());
    // The festival built while the player reads the title, not when Continue is tapped.
    if (engine && !described.empty())
        After(prepareAfter, [engine, scene = festivalScene] {
            engine->PrepareScene(scene);
            engine->PrepareRestore();
        });
}

void ContinueGame::Show(bool saveKept)
{
    const Ref<SceneObject>* fields[] = {&playButton, &continueButton, &newButton};
    const char* names[] = {"playButton", "continueButton", "newButton"};
    for (int i = 0; i < 3; ++i) {
        SceneObject* object = fields[i]->Get();
        if (!object) {
            LogFieldFault(names[i]);
            continue;
        }
        // Index 0 is playButton, the one shown without a save; the other two take the opposite
        // state.
        object->SetActive(i == 0 ? !saveKept : saveKept);
    }
}

void ContinueGame::Continue()
{
    Engine* engine = GetEngine();
    if (!engine)
        return;
    // Not this component: by then the title may be gone.
    Ref<StringVarriable> line = festivalNotice;
    std::string scene = festivalScene;
    engine->RestoreSaveAtEndOfFrame([engine, line, scene](bool restored, const std::string&) {
        if (restored)
            return;
        // Written before the scene loads, into a shared value rather than a title label, so the
        // line outlasts the title.
        if (StringVarriable* text = line.Get())
            text->Value = unreadable;
        engine->LoadScene(scene);
    });
}

void ContinueGame::NewFestival()
{
    if (Engine* engine = GetEngine()) {
        // Cleared before loading, so the new festival does not start with the old save still kept.
        engine->ClearSave();
        engine->LoadScene(festivalScene);
    }
}

} // namespace pandal

/*
 * Fills the result labels from the shared reward and punishment lists and the score, and passes
 * the two buttons on to the engine. The verdict and the score are handled apart, so a missing
 * verdict reference is logged and the score still appears.
 */
#include "hud/Results.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(Results, Component)
{
    type.Field("textVerdict", &Results::textVerdict)
        .Field("textScore", &Results::textScore)
        .Field("selctedObjets", &Results::selctedObjets)
        .Field("playerScore", &Results::playerScore)
        .Operation("ShowFinalScores", &Results::ShowFinalScores)
        .Operation("Quit", &Results::Quit)
        .Operation("QuitGame", &Results::QuitGame);
}

void Results::ShowFinalScores()
{
    if (!textScore)
        return LogFieldFault("textScore");
    // Cleared first, so that a missing playerScore leaves the label blank rather than showing its
    // authored text.
    textScore->SetText("");
    if (!selctedObjets)
        LogFieldFault("selctedObjets");
    else if (!textVerdict)
        LogFieldFault("textVerdict");
    else {
        // Rewards come before punishments, and each entry ends with its own line break: two
        // rewards and one punishment add three lines below the heading.
        std::string verdict = textVerdict->text;
        for (const std::string& reward : selctedObjets->rewards)
            verdict += "[+10] " + reward + "\n";
        for (const std::string& punishment : selctedObjets->punishments)
            verdict += "[-10] " + punishment + "\n";
        textVerdict->SetText(std::move(verdict));
    }
    if (!playerScore)
        return LogFieldFault("playerScore");
    textScore->SetText("Score : " + FormatNumber(playerScore->Value) + "/100");
}

void Results::Quit()
{
    Engine* engine = GetEngine();
    if (!engine)
        return;
    const int index = engine->ActiveSceneBuildIndex();
    // A negative index means that the running scene has no place in the scene list, and LoadScene
    // needs that index here.
    if (index < 0) {
        Log::Write("Results on " + Owner().Path() + ": the scene '" + GetScene()->Name() +
                   "' is not in the scene list, so it cannot start again");
        return;
    }
    engine->LoadScene(index);
}

void Results::QuitGame()
{
    if (Engine* engine = GetEngine())
        engine->Quit();
}

} // namespace pandal

/*
 * Hands the scene name from the call to the engine, and does nothing while there is no engine.
 */
#include "hud/SceneChanger.h"

#include "platform/Engine.h"

namespace pandal {

PANDAL_REGISTER(SceneChanger, Component) { type.Operation("GoToScene", &SceneChanger::GoToScene); }

void SceneChanger::GoToScene(std::string sceneName)
{
    if (Engine* engine = GetEngine())
        engine->LoadScene(sceneName);
}

} // namespace pandal

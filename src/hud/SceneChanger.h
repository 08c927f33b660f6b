#pragma once
// Menu buttons load another scene by name; the name is in the button's call.
#include <string>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class SceneChanger final : public Component {
    PANDAL_TYPE(SceneChanger)

    // At the end of this frame; a name that loads nothing leaves the scene running, logged.
    void GoToScene(std::string sceneName);
};

} // namespace pandal

// Headless driver step that looks at whether an object is shown:
//   expect-active PATH yes|no      the object's own active flag
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/driver/ScriptRunner.h"

namespace pandal {
namespace {

bool ExpectActive(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)
{
    if (args.size() != 2 || (args[1] != "yes" && args[1] != "no"))
        return error = "expect-active PATH yes|no", false;
    Scene* scene = runner.GetEngine().CurrentScene();
    SceneObject* object = scene ? scene->Find(args[0]) : nullptr;
    if (!object)
        return error = "no object '" + args[0] + "'", false;
    const bool wanted = args[1] == "yes";
    if (object->IsActiveSelf() != wanted)
        return error = args[0] + ": expected active " + args[1] + ", found " + (wanted ? "no" : "yes"), false;
    return true;
}

[[maybe_unused]] const bool registered = [] {
    ScriptRunner::Register("expect-active", ExpectActive);
    return true;
}();

} // namespace
} // namespace pandal

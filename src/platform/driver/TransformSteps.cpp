// Headless driver step that looks at an object's transform:
//   expect-scale PATH X Y          the object's local scale
#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/NumberFormat.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/driver/ScriptRunner.h"

namespace pandal {
namespace {

bool ExpectScale(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)
{
    Vec2 wanted;
    if (args.size() != 3 || !ScriptRunner::FiniteNumber(args[1], wanted.x) ||
        !ScriptRunner::FiniteNumber(args[2], wanted.y))
        return error = "expect-scale PATH X Y", false;
    Scene* scene = runner.GetEngine().CurrentScene();
    SceneObject* object = scene ? scene->Find(args[0]) : nullptr;
    if (!object)
        return error = "no object '" + args[0] + "'", false;
    // Clips write keyed values; a scale set to 1 reads back exactly.
    const Vec2 found = object->localScale;
    if (std::fabs(found.x - wanted.x) > 1e-4f || std::fabs(found.y - wanted.y) > 1e-4f)
        return error = args[0] + ": expected scale " + FormatNumber(wanted.x) + " " + FormatNumber(wanted.y) +
                       ", found " + FormatNumber(found.x) + " " + FormatNumber(found.y),
               false;
    return true;
}

[[maybe_unused]] const bool registered = [] {
    ScriptRunner::Register("expect-scale", ExpectScale);
    return true;
}();

} // namespace
} // namespace pandal

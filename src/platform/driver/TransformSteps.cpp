// Headless driver steps that look at an object's transform:
//   expect-scale PATH X Y          the object's local scale
//   expect-position PATH X Y       the object's world position (to a thousandth)
//   expect-in-view PATH yes|no     whether the object's position is on screen
//                                  through the main camera, as a player sees it
#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/NumberFormat.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/world/Camera.h"

namespace pandal {
namespace {

// Uses the scene current when the step runs. A missing scene and an unmatched path give the same
// message; error is already filled when null comes back, so callers just return false.
SceneObject* FindObject(ScriptRunner& runner, const std::string& path, std::string& error)
{
    Scene* scene = runner.GetEngine().CurrentScene();
    SceneObject* object = scene ? scene->Find(path) : nullptr;
    if (!object)
        error = "no object '" + path + "'";
    return object;
}

bool ExpectScale(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)
{
    Vec2 wanted;
    // The count is tested first, so args[1] and args[2] are read only when they exist; the comma
    // operator sets the message and still returns false.
    if (args.size() != 3 || !ScriptRunner::FiniteNumber(args[1], wanted.x) ||
        !ScriptRunner::FiniteNumber(args[2], wanted.y))
        return error = "expect-scale PATH X Y", false;
    SceneObject* object = FindObject(runner, args[0], error);
    if (!object)
        return false;
    // Clips write keyed values; a scale set to 1 reads back exactly.
    const Vec2 found = object->localScale;
    // Each axis may be off by 1e-4: against a wanted 1, 1.00005 passes and 1.001 fails.
    if (std::fabs(found.x - wanted.x) > 1e-4f || std::fabs(found.y - wanted.y) > 1e-4f)
        return error = args[0] + ": expected scale " + FormatNumber(wanted.x) + " " + FormatNumber(wanted.y) +
                       ", found " + FormatNumber(found.x) + " " + FormatNumber(found.y),
               false;
    return true;
}

bool ExpectPosition(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)
{
    Vec2 wanted;
    if (args.size() != 3 || !ScriptRunner::FiniteNumber(args[1], wanted.x) ||
        !ScriptRunner::FiniteNumber(args[2], wanted.y))
        return error = "expect-position PATH X Y", false;
    SceneObject* object = FindObject(runner, args[0], error);
    if (!object)
        return false;
    const Vec2 found = object->WorldPosition();
    // The tolerance is ten times wider than for scale: against a wanted 2, 2.0005 passes and 2.002
    // fails.
    if (std::fabs(found.x - wanted.x) > 1e-3f || std::fabs(found.y - wanted.y) > 1e-3f)
        return error = args[0] + ": expected position " + FormatNumber(wanted.x) + " " + FormatNumber(wanted.y) +
                       ", found " + FormatNumber(found.x) + " " + FormatNumber(found.y),
               false;
    return true;
}

bool ExpectInView(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)
{
    if (args.size() != 2 || (args[1] != "yes" && args[1] != "no"))
        return error = "expect-in-view PATH yes|no", false;
    SceneObject* object = FindObject(runner, args[0], error);
    if (!object)
        return false;
    const Camera* camera = Camera::Main(&runner.GetEngine());
    if (!camera)
        return error = "no main camera", false;
    // One size serves both the projection and the bounds test, so the point and the edges it is
    // compared with are in the same pixels.
    const Vec2 size = camera->ScreenSize();
    const Vec2 at = camera->WorldToScreenPoint(object->WorldPosition(), size);
    // Edges count as inside: on an 800 x 600 screen (800, 600) is in view and (800.5, 600) is not.
    // Only the position is tested, so an object centred at x = -1 is out of view however wide it
    // is.
    const bool inView = at.x >= 0.0f && at.y >= 0.0f && at.x <= size.x && at.y <= size.y;
    if (inView != (args[1] == "yes"))
        return error = args[0] + (inView ? " is" : " is not") + " in view, at screen " + FormatNumber(at.x) + " " +
                       FormatNumber(at.y),
               false;
    return true;
}

// Initialising this constant runs the lambda during static initialisation, so Register has to work
// that early. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    ScriptRunner::Register("expect-scale", ExpectScale);
    ScriptRunner::Register("expect-position", ExpectPosition);
    ScriptRunner::Register("expect-in-view", ExpectInView);
    return true;
}();

} // namespace
} // namespace pandal

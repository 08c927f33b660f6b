// The driver's `screen W H` step: lays the UI out for a screen of W x H pixels
// from the next frame on, so a headless script can check a phone's layout.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/ui/UiSystem.h"

namespace pandal {
namespace {

bool Pixels(const std::string& text, float& out)
{
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 1 || v > 16384)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool Screen(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)
{
    Vec2 size;
    if (args.size() != 2)
        return error = "screen WIDTH HEIGHT", false;
    if (!Pixels(args[0], size.x) || !Pixels(args[1], size.y))
        return error = "screen sizes are pixels from 1 to 16384, not '" + args[0] + " " + args[1] + "'", false;
    UiSystem* ui = runner.GetEngine().GetSystem<UiSystem>();
    if (!ui)
        return error = "the engine has no UI system", false;
    ui->SetScreenSize(size);
    ui->UpdateLayout();
    return true;
}

const bool registered = [] {
    ScriptRunner::Register("screen", Screen);
    return true;
}();

} // namespace
} // namespace pandal

// The driver's `expect-fit PATH CONTROL TEXT` step: what a player sees under
// PATH fits a finger and an eye on the screen the UI is laid out for. Every
// shown label is at least TEXT pixels tall (its font size on the screen) and
// shows at least its first line,
// every control a finger reaches is at least CONTROL pixels each way, and
// both lie on the screen, unless a mask clips them (a scrolled list). All
// that fails is reported at once, one element a line. PATH itself must show.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace pandal {
namespace {

struct Limits {
    float control = 0.0f;
    float text = 0.0f;
    Vec2 screen;
    const PointerRouter* router = nullptr;
};

std::string Pixels(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// UTF-8 lead bytes that are not blanks: one glyph each when all of it is placed.
std::size_t VisibleCharacters(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80 && c != ' ' && c != '\n' && c != '\t' && c != '\r';
    return count;
}

bool OnScreen(const Rect& r, Vec2 screen)
{
    const float slack = 1.0f;
    return r.x >= -slack && r.y >= -slack && r.x + r.width <= screen.x + slack && r.y + r.height <= screen.y + slack;
}

bool Reached(const PointerRouter& router, const SceneObject& control, const Rect& r)
{
    for (SceneObject* hit = router.Raycast(r.Center()); hit; hit = hit->Parent())
        if (hit == &control)
            return true;
    return false;
}

void Check(const SceneObject& object, bool clipped, const Limits& limits, std::vector<std::string>& faults)
{
    if (!object.IsActiveInHierarchy() || !PanelState::Shows(object))
        return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect) {
        const Rect& r = rect->ScreenRect();
        const Text* text = object.GetComponent<Text>();
        if (text && text->IsEnabled() && !text->text.empty()) {
            const float size = float(text->fontSize) * rect->ScreenScale().y;
            if (size + 0.05f < limits.text)
                faults.push_back(object.Path() + ": text " + Pixels(size) + " px");
            // A preview may lose its last lines to its box; a label must not lose them all.
            if (text->Glyphs().empty() && VisibleCharacters(text->text) > 0)
                faults.push_back(object.Path() + ": text with no room for a line in its box");
            if (!clipped && !OnScreen(r, limits.screen))
                faults.push_back(object.Path() + ": text off the screen");
        }
        const Selectable* control = object.GetComponent<Selectable>();
        if (control && control->IsInteractable() && limits.router && Reached(*limits.router, object, r)) {
            if (r.width + 0.05f < limits.control || r.height + 0.05f < limits.control)
                faults.push_back(object.Path() + ": control " + Pixels(r.width) + "x" + Pixels(r.height) + " px");
            if (!clipped && !OnScreen(r, limits.screen))
                faults.push_back(object.Path() + ": control off the screen");
        }
    }
    const bool clips = clipped || object.GetComponent<RectMask>() != nullptr;
    for (const auto& child : object.Children())
        Check(*child, clips, limits, faults);
}

bool Number(const std::string& word, float& out) { return ScriptRunner::FiniteNumber(word, out) && out >= 0.0f; }

bool ExpectFit(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)
{
    Limits limits;
    if (args.size() != 3 || !Number(args[1], limits.control) || !Number(args[2], limits.text))
        return error = "expect-fit PATH CONTROL_PIXELS TEXT_PIXELS", false;
    Engine& engine = runner.GetEngine();
    Scene* scene = engine.CurrentScene();
    const UiSystem* ui = engine.GetSystem<UiSystem>();
    SceneObject* root = scene ? scene->Find(args[0]) : nullptr;
    if (!root || !ui)
        return error = "no object at " + args[0], false;
    if (!root->IsActiveInHierarchy() || !PanelState::Shows(*root))
        return error = args[0] + " is not shown", false;
    limits.screen = ui->ScreenSize();
    limits.router = engine.GetSystem<PointerRouter>();
    std::vector<std::string> faults;
    Check(*root, false, limits, faults);
    if (faults.empty())
        return true;
    error = std::to_string(faults.size()) + " under " + args[0] + " do not fit:";
    for (const std::string& fault : faults)
        error += "\n  " + fault;
    return false;
}

const bool registered = [] {
    ScriptRunner::Register("expect-fit", ExpectFit);
    return true;
}();

} // namespace
} // namespace pandal

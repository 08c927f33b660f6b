#include "bot/Autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/FloatVarriable.h"
#include "core/SelectedObjects.h"
#include "dialogue/Charecter.h"
#include "dialogue/InkPresenter.h"
#include "hud/Results.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

namespace {

// Waiting takes long frames: the fixed steps (and so the festival) run exactly
// as in short ones, and the bot gets through a day without drawing it.
constexpr float kWaitFrame = 0.25f;

bool IsWithin(const SceneObject* object, const SceneObject& ancestor)
{
    for (; object; object = object->Parent())
        if (object == &ancestor)
            return true;
    return false;
}

Vec2 Centre(const SceneObject& object)
{
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().Min() + rect->ScreenRect().Size() * 0.5f : Vec2{};
}

} // namespace

Autoplay::Autoplay(Engine& engine, AutoplayStrategy strategy, std::uint64_t seed)
    : engine(engine), strategy(strategy), seed(seed), state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull),
      runner(new ScriptRunner(engine))
{
    report.strategy = strategy;
    report.seed = seed;
}

Autoplay::~Autoplay() { delete runner; }

// splitmix64: the bot's own stream, so its choices leave the game's draws alone.
std::uint32_t Autoplay::Next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

AutoplayReport Autoplay::Run(std::int64_t maxFrames)
{
    auto begin = std::chrono::steady_clock::now();
    long long firstFrame = Time::FrameCount();
    while (!engine.QuitRequested() && Time::FrameCount() - firstFrame < maxFrames) {
        if (ResultShown()) {
            report.reachedResult = true;
            break;
        }
        ++report.steps;
        switch (strategy) {
        case AutoplayStrategy::Careful: PlayCareful(); break;
        case AutoplayStrategy::Random: PlayRandom(); break;
        case AutoplayStrategy::Idle: PlayIdle(); break;
        }
    }
    report.frames = Time::FrameCount() - firstFrame;
    report.score = Shared("playerScore");
    report.daysReached = static_cast<std::int32_t>(Shared("dayCount"));
    if (auto* selection = engine.Assets().Find<SelectedObjects>("selectedObjects")) {
        report.rewards = static_cast<std::int32_t>(selection->rewards.size());
        report.punishments = static_cast<std::int32_t>(selection->punishments.size());
    }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return report;
}

// ---- Seeing -----------------------------------------------------------------------

bool Autoplay::Reachable(const SceneObject& object) const
{
    if (!object.IsActiveInHierarchy())
        return false;
    if (const Selectable* control = object.GetComponent<Selectable>(); control && !control->IsInteractable())
        return false;
    const PointerRouter* router = engine.GetSystem<PointerRouter>();
    return router && IsWithin(router->Raycast(Centre(object)), object);
}

SceneObject* Autoplay::Find(const std::string& path) const
{
    Scene* scene = engine.CurrentScene();
    return scene ? scene->Find(path) : nullptr;
}

SceneObject* Autoplay::FindReachable(const std::string& path) const
{
    SceneObject* object = Find(path);
    return object && Reachable(*object) ? object : nullptr;
}

std::vector<SceneObject*> Autoplay::ReachableControls() const
{
    std::vector<SceneObject*> out;
    if (Scene* scene = engine.CurrentScene())
        for (Component* c : scene->FindComponents(Selectable::StaticType()))
            if (Reachable(c->Owner()))
                out.push_back(&c->Owner());
    return out;
}

bool Autoplay::ResultShown() const
{
    Scene* scene = engine.CurrentScene();
    if (!scene)
        return false;
    for (Component* c : scene->FindComponents(Results::StaticType())) {
        if (!c->Owner().IsActiveInHierarchy())
            continue;
        const PanelGroup* panel = c->Owner().GetComponent<PanelGroup>();
        if (!panel || panel->alpha > 0.0f)
            return true;
    }
    return false;
}

float Autoplay::Shared(const char* id) const
{
    const FloatVarriable* variable = engine.Assets().Find<FloatVarriable>(id);
    return variable ? variable->Value : 0.0f;
}

// ---- Acting -----------------------------------------------------------------------

bool Autoplay::Line(const std::string& line)
{
    std::string error;
    if (runner->RunLine(line, error))
        return true;
    Log::Write("autoplay: " + line + ": " + error);
    Wait(kWaitFrame);
    return false;
}

void Autoplay::TapAt(Vec2 screen)
{
    char line[64];
    std::snprintf(line, sizeof line, "tap-at %.1f %.1f", screen.x, screen.y);
    Line(line);
}

void Autoplay::Tap(const SceneObject& object) { TapAt(Centre(object)); }

void Autoplay::Wait(float seconds)
{
    if (joystickHeld) {
        Line("joystick 0 0");
        joystickHeld = false;
    }
    for (float left = seconds; left > 0.0f && !engine.QuitRequested(); left -= kWaitFrame)
        engine.Step(std::min(left, kWaitFrame));
}

void Autoplay::Walk(Vec2 stick, float seconds)
{
    char line[64];
    std::snprintf(line, sizeof line, "joystick %.3f %.3f", stick.x, stick.y);
    if (!Line(line))
        return;
    joystickHeld = true;
    // Walking is stepped a fixed step a frame, as a player's phone would.
    runner->StepFrames(std::max(1, static_cast<int>(seconds / Time::FixedDeltaTime())));
}

void Autoplay::Drag(Vec2 from, Vec2 to, int frames)
{
    char line[128];
    std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f %d", from.x, from.y, to.x, to.y, frames);
    Line(line);
}

// ---- Playing ----------------------------------------------------------------------

// What every strategy does: leave the title, acknowledge the day's end.
bool Autoplay::PlayCommon()
{
    if (SceneObject* play = FindReachable("Canvas/Play")) {
        Tap(*play);
        return true;
    }
    if (SceneObject* next = FindReachable("HUD/Notification/Box/Continue")) {
        Tap(*next);
        return true;
    }
    return false;
}

void Autoplay::PlayIdle()
{
    if (PlayCommon() || ReadDialogue(false))
        return;
    if (Shared("dayCount") == 0.0f) {
        // The scheduling day cannot end by itself: put everyone to work, start the clock.
        if (SceneObject* all = FindReachable("HUD/Controls/Stack/AssignAll")) {
            Tap(*all);
            return;
        }
        if (SceneObject* start = FindReachable("HUD/Controls/Stack/StartClock")) {
            Tap(*start);
            return;
        }
    }
    Wait(2.0f);
}

void Autoplay::PlayRandom()
{
    std::uint32_t roll = Next() % 10;
    if (roll < 6) {
        std::vector<SceneObject*> controls = ReachableControls();
        if (!controls.empty()) {
            Tap(*controls[Next() % controls.size()]);
            return;
        }
    }
    if (roll < 8) {
        float angle = static_cast<float>(Next() % 8) * 0.785398f;
        Walk({std::cos(angle), std::sin(angle)}, 0.5f);
        return;
    }
    if (roll < 9) {
        Vec2 screen = engine.GetSystem<UiSystem>() ? engine.GetSystem<UiSystem>()->ScreenSize() : Vec2{1920, 1080};
        TapAt({static_cast<float>(Next() % 1000) / 1000.0f * screen.x,
               static_cast<float>(Next() % 1000) / 1000.0f * screen.y});
        return;
    }
    Wait(2.0f);
}

void Autoplay::PlayCareful()
{
    if (PlayCommon() || ReadDialogue(true) || WalkToMarkedCharacter())
        return;
    PlayIdle();
}

// A conversation on screen: tap a choice when choices are offered, else tap to read on.
bool Autoplay::ReadDialogue(bool choose)
{
    Scene* scene = engine.CurrentScene();
    if (!scene)
        return false;
    for (Component* c : scene->FindComponents(InkPresenter::StaticType())) {
        auto* presenter = static_cast<InkPresenter*>(c);
        if (!presenter->IsActiveAndEnabled() || !presenter->storyRunning)
            continue;
        if (presenter->waitingOnInput) {
            std::vector<SceneObject*> offered;
            for (const Ref<Button>& button : presenter->choiceButtons)
                if (button && Reachable(button->Owner()))
                    offered.push_back(&button->Owner());
            if (offered.empty())
                continue;
            Tap(*offered[choose ? 0 : Next() % offered.size()]);
            return true;
        }
        if (const PanelGroup* box = presenter->dialogBox.Get(); box && Reachable(box->Owner())) {
            Tap(box->Owner());
            return true;
        }
    }
    return false;
}

// A marked character waits: walk the avatar into it.
bool Autoplay::WalkToMarkedCharacter()
{
    Scene* scene = engine.CurrentScene();
    SceneObject* player = Find("World/Player");
    if (!scene || !player || !player->IsActiveInHierarchy())
        return false;
    for (Component* c : scene->FindComponents(Charecter::StaticType())) {
        auto* character = static_cast<Charecter*>(c);
        bool marked = false;
        for (const Ref<SceneObject>* marker : {&character->exclamationMark, &character->starMark, &character->questionMark})
            marked |= *marker && (*marker)->IsActiveInHierarchy();
        if (!marked || !character->Owner().IsActiveInHierarchy())
            continue;
        Vec2 to = character->Owner().WorldPosition() - player->WorldPosition();
        float length = std::sqrt(to.x * to.x + to.y * to.y);
        if (length < 1e-3f)
            return false;
        Walk({to.x / length, to.y / length}, 0.25f);
        return true;
    }
    return false;
}

} // namespace pandal

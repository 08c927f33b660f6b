#include "bot/Autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "sim/TaskMaster.h"

namespace pandal {

namespace {

// Waiting takes long frames: the fixed steps (and so the festival) run exactly
// as in short ones, and the bot gets through a day without drawing it.
constexpr float kWaitFrame = 1.0f / 3.0f;

// Climbs the parent chain, counting the object itself as within. A null object gives false, so a
// ray that hits nothing needs no check of its own.
bool IsWithin(const SceneObject* object, const SceneObject& ancestor)
{
    for (; object; object = object->Parent())
        if (object == &ancestor)
            return true;
    return false;
}

// A rect with its minimum at (100, 40) and size (60, 20) gives (130, 50). An object with no
// RectTransform gets a default Vec2 instead of a centre.
Vec2 Centre(const SceneObject& object)
{
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().Min() + rect->ScreenRect().Size() * 0.5f : Vec2{};
}

} // namespace

Autoplay::Autoplay(Engine& engine, AutoplayStrategy strategy, std::uint64_t seed)
    : engine(engine), strategy(strategy), seed(seed), state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull)
{
    report.strategy = strategy;
    report.seed = seed;
}

Autoplay::~Autoplay() = default;

// splitmix64: the bot's own stream, so its choices leave the game's draws alone.
std::uint32_t Autoplay::Next()
{
    // The step is odd, so the state passes through all 2^64 values before it repeats.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The upper half of the mixed word is returned.
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

AutoplayReport Autoplay::Run(std::int64_t maxFrames)
{
    while (PlayStep(maxFrames)) {
    }
    return Report();
}

// An action is planned whole, then played a frame at a time, so a run can stop
// (and be saved) between any two frames and go on from there.
bool Autoplay::PlayStep(std::int64_t maxFrames)
{
    if (over)
        return false;
    if (!begun) {
        begun = true;
        begin = std::chrono::steady_clock::now();
        if (!resumed)
            firstFrame = Time::FrameCount();
    }
    stopped = false;
    if (plan.empty()) {
        const bool cut = engine.QuitRequested() || Time::FrameCount() - firstFrame >= maxFrames;
        if (cut || ResultShown()) {
            report.reachedResult = !cut;
            over = true;
            end = std::chrono::steady_clock::now();
            return false;
        }
        ++report.steps;
        switch (strategy) {
        case AutoplayStrategy::Careful: PlayCareful(); break;
        case AutoplayStrategy::Random: PlayRandom(); break;
        case AutoplayStrategy::Idle: PlayIdle(); break;
        }
    }
    for (;;) {
        if (StopHere()) {
            stopped = true;
            end = std::chrono::steady_clock::now();
            return false;
        }
        if (plan.empty() || engine.QuitRequested())
            return true;
        Frame frame = std::move(plan.front());
        plan.pop_front();
        if (InputSystem* input = engine.GetSystem<InputSystem>())
            for (const InputEvent& event : frame.events)
                input->Queue(event);
        engine.Step(frame.seconds < 0.0f ? Time::FixedDeltaTime() : frame.seconds);
    }
}

AutoplayReport Autoplay::Report()
{
    report.frames = Time::FrameCount() - firstFrame;
    report.score = Shared("playerScore");
    report.daysReached = static_cast<std::int32_t>(Shared("dayCount"));
    if (auto* selection = engine.Assets().Find<SelectedObjects>("selectedObjects")) {
        report.rewards = static_cast<std::int32_t>(selection->rewards.size());
        report.punishments = static_cast<std::int32_t>(selection->punishments.size());
    }
    report.wallSeconds =
        wallBefore +
        std::chrono::duration<double>((over || stopped ? end : std::chrono::steady_clock::now()) - begin).count();
    return report;
}

// ---- Seeing -----------------------------------------------------------------------

bool Autoplay::Reachable(const SceneObject& object) const
{
    if (!object.IsActiveInHierarchy())
        return false;
    // An object with no Selectable of its own passes this test, so a plain panel can count as
    // reachable too.
    if (const Selectable* control = object.GetComponent<Selectable>(); control && !control->IsInteractable())
        return false;
    const PointerRouter* router = engine.GetSystem<PointerRouter>();
    // The ray may hit a child, such as a label on a button, hence a test of ancestry and not of
    // equality. Anything lying over the centre takes the hit and makes the object unreachable.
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
    Scene* scene = engine.CurrentScene();
    // The pause is no part of playing: a player tapping about leaves it alone.
    const SceneObject* pause = scene ? scene->Find("Pause") : nullptr;
    if (scene)
        for (Component* c : scene->FindComponents(Selectable::StaticType()))
            if (Reachable(c->Owner()) && !(pause && IsWithin(&c->Owner(), *pause)))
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
        // A panel faded to zero counts as hidden, while one without a PanelGroup counts as shown
        // as soon as it is active.
        if (!panel || panel->alpha > 0.0f)
            return true;
    }
    return false;
}

// True also means that Find returns an object for this path; careful play relies on that when it
// uses the result without a null check.
bool Autoplay::PanelShown(const std::string& path) const
{
    SceneObject* object = Find(path);
    if (!object || !object->IsActiveInHierarchy())
        return false;
    const PanelGroup* panel = object->GetComponent<PanelGroup>();
    return !panel || panel->alpha > 0.0f;
}

TaskMaster* Autoplay::Clock() const
{
    Scene* scene = engine.CurrentScene();
    if (!scene)
        return nullptr;
    std::vector<Component*> clocks = scene->FindComponents(TaskMaster::StaticType());
    return clocks.empty() ? nullptr : static_cast<TaskMaster*>(clocks.front());
}

Vec2 Autoplay::ScreenSize() const
{
    const UiSystem* ui = engine.GetSystem<UiSystem>();
    return ui ? ui->ScreenSize() : Vec2{1920, 1080};
}

// A missing variable reads as 0, which for dayCount is the same as the scheduling day.
float Autoplay::Shared(const char* id) const
{
    const FloatVarriable* variable = engine.Assets().Find<FloatVarriable>(id);
    return variable ? variable->Value : 0.0f;
}

// ---- Acting -----------------------------------------------------------------------

void Autoplay::Trace(const std::string& line) const
{
    if (trace)
        Log::Write("autoplay: " + line);
}

void Autoplay::Plan(std::vector<InputEvent> events, float seconds)
{
    plan.push_back({std::move(events), seconds});
}

namespace {

constexpr int kTapFinger = ScriptRunner::tapFinger;
constexpr int kJoystickFinger = ScriptRunner::joystickFinger;

// A pair as a line of the driver writes it (FORMAT: "%.1f %.1f"), read back as the driver would.
Vec2 AsWritten(Vec2 point, const char* format, std::string& text)
{
    char line[64];
    std::snprintf(line, sizeof line, format, point.x, point.y);
    text = line;
    char* rest = nullptr;
    float x = std::strtof(line, &rest);
    float y = std::strtof(rest, nullptr);
    return {x, y};
}

// A point to a tenth of a pixel.
Vec2 Tenths(Vec2 point, std::string& text) { return AsWritten(point, "%.1f %.1f", text); }

} // namespace

void Autoplay::TapAt(Vec2 screen)
{
    LiftJoystick();
    std::string text;
    Vec2 at = Tenths(screen, text);
    Trace("tap-at " + text);
    Plan({InputEvent::Down(kTapFinger, at)});
    Plan({InputEvent::Up(kTapFinger, at)});
}

void Autoplay::Tap(const SceneObject& object)
{
    Trace("tapping " + object.Path());
    TapAt(Centre(object));
}

// A held stick keeps its finger down, and a tap would not be a press.
void Autoplay::LiftJoystick()
{
    if (!joystickHeld)
        return;
    joystickHeld = false;
    Trace("joystick 0 0");
    const InputSystem* input = engine.GetSystem<InputSystem>();
    const PointerState* finger = input ? input->FindPointer(kJoystickFinger) : nullptr;
    if (finger && finger->down)
        Plan({InputEvent::Up(kJoystickFinger, finger->position)});
    else
        Plan({});
}

void Autoplay::Wait(float seconds)
{
    LiftJoystick();
    for (float left = seconds; left > 0.0f; left -= kWaitFrame)
        Plan({}, std::min(left, kWaitFrame));
}

void Autoplay::Walk(Vec2 stick, float seconds)
{
    std::string text;
    const Vec2 v = AsWritten(stick, "%.3f %.3f", text);
    const std::string line = "joystick " + text;
    Trace(line);
    const InputSystem* input = engine.GetSystem<InputSystem>();
    const PointerState* finger = input ? input->FindPointer(kJoystickFinger) : nullptr;
    const bool held = finger && finger->down;
    Vec2 centre, at;
    if (!ScriptRunner::JoystickPoints(engine, v, centre, at)) {
        Log::Write(std::string("autoplay: ") + line + ": no active Joystick with a RectTransform in the scene");
        Wait(kWaitFrame);
        return;
    }
    // A first touch lands in the middle, where it is surely on the joystick, then moves out.
    if (!held)
        Plan({InputEvent::Down(kJoystickFinger, centre)});
    Plan({InputEvent::Move(kJoystickFinger, at)});
    joystickHeld = true;
    // Walking is stepped a fixed step a frame, as a player's phone would.
    for (int i = std::max(1, static_cast<int>(seconds / Time::FixedDeltaTime())); i > 0; --i)
        Plan({});
}

void Autoplay::Drag(Vec2 from, Vec2 to, int frames)
{
    LiftJoystick();
    std::string a, b;
    from = Tenths(from, a);
    to = Tenths(to, b);
    Trace("drag " + a + " " + b + " " + std::to_string(frames));
    Plan({InputEvent::Down(kTapFinger, from)});
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        Plan({InputEvent::Move(kTapFinger, from + (to - from) * t)});
    }
    Plan({InputEvent::Up(kTapFinger, to)});
}

// Moves the row's centre towards the view's, at most 40% of the view's height per drag, so a far
// row takes several turns. With a view 500 high centred at y 400 and a row at y 100, the need is
// 300, the move is cut to 200 and the drag runs from y 300 to 500.
bool Autoplay::ScrollTowards(const SceneObject& view, const SceneObject& row)
{
    const RectTransform* viewRect = view.GetComponent<RectTransform>();
    const RectTransform* rowRect = row.GetComponent<RectTransform>();
    if (!viewRect || !rowRect)
        return false;
    const Rect& v = viewRect->ScreenRect();
    const Rect& r = rowRect->ScreenRect();
    float need = v.Center().y - r.Center().y; // positive: the row is below, so the content goes up
    float most = v.height * 0.4f;
    float move = std::max(-most, std::min(most, need));
    // A row already centred to within a pixel gives false, so the caller can try something else
    // instead of dragging on the spot.
    if (std::fabs(move) < 1.0f)
        return false;
    // The drag is laid evenly about the view's centre, so both ends fall inside the view.
    Vec2 from{v.Center().x, v.Center().y - move * 0.5f};
    Drag(from, {from.x, from.y + move}, 8);
    return true;
}

// The order of the paths is their priority, and one call taps at most one of them.
bool Autoplay::TapReachable(std::initializer_list<const char*> paths)
{
    for (const char* path : paths)
        if (SceneObject* control = FindReachable(path)) {
            Tap(*control);
            return true;
        }
    return false;
}

bool Autoplay::TapOrScroll(const SceneObject* control, const char* listPath, const SceneObject& row)
{
    if (control && Reachable(*control)) {
        Tap(*control);
        return true;
    }
    SceneObject* list = Find(listPath);
    return list && ScrollTowards(*list, row);
}

// ---- Playing ----------------------------------------------------------------------

// What every strategy does: leave the title, carry on after a task's beginning,
// acknowledge the day's end.
bool Autoplay::PlayCommon()
{
    return TapReachable({"Canvas/Play", "Tasks/Stage/CarryOn", "HUD/Notification/Box/Continue"});
}

// A list a story opened stands over everything else: a player who wants none of it shuts it.
bool Autoplay::CloseLists()
{
    return TapReachable({"Panels/Shop/Box/Close", "Panels/BudgetPanel/Box/Cancel", "Panels/VendorList/Box/Close",
                         "Panels/VolunteerList/Box/Close", "Panels/TaskDetails/Box/Close"});
}

void Autoplay::PlayIdle()
{
    // Short-circuiting keeps this to one action a turn. Passing false makes dialogue choices
    // random draws.
    if (PlayCommon() || ReadDialogue(false) || CloseLists())
        return;
    if (Shared("dayCount") == 0.0f) {
        // The scheduling day cannot end by itself: put everyone to work, start the clock.
        if (!staffedAll)
            if (SceneObject* all = FindReachable("HUD/Controls/Stack/AssignAll")) {
                Tap(*all);
                // Never cleared again, so the button is tapped once per bot and later turns go on
                // to the clock.
                staffedAll = true;
                return;
            }
        if (StartClock())
            return;
    }
    Wait(2.0f);
}

// Of ten rolls, 0 to 4 tap a control, 5 and 6 walk, 7 taps a random point, and 8 and 9 wait.
void Autoplay::PlayRandom()
{
    std::uint32_t roll = Next() % 10;
    if (roll < 5) {
        std::vector<SceneObject*> controls = ReachableControls();
        if (!controls.empty()) {
            Tap(*controls[Next() % controls.size()]);
            return;
        }
    }
    // Rolls 0 to 4 also land here when no control was reachable, and walk instead.
    if (roll < 7) {
        // One of eight directions, an eighth of a turn apart: a draw of 2 gives about 1.571
        // radians, straight along y.
        float angle = static_cast<float>(Next() % 8) * 0.785398f;
        Walk({std::cos(angle), std::sin(angle)}, 0.25f);
        return;
    }
    if (roll < 8) {
        Vec2 screen = ScreenSize();
        // Braces evaluate left to right, so x is drawn before y; that order keeps a seed
        // repeatable. The fractions run from 0 to 0.999.
        TapAt({static_cast<float>(Next() % 1000) / 1000.0f * screen.x,
               static_cast<float>(Next() % 1000) / 1000.0f * screen.y});
        return;
    }
    Wait(3.0f);
}

namespace {

// The story marks the answers a player who knows the festival gives (the right
// ones, the ones that cost nothing or settle a goof-up on the spot) with a tag
// on the choice. Without one on offer: the first.
constexpr const char* kGoodChoiceTag = "good";

bool MarkedGood(const InkPresenter& presenter, size_t button)
{
    if (!presenter.story)
        return false;
    const std::vector<ink::Choice>& choices = presenter.story->CurrentChoices();
    if (button >= choices.size())
        return false;
    for (const std::string& tag : choices[button].tags)
        if (tag == kGoodChoiceTag)
            return true;
    return false;
}

} // namespace

// A conversation on screen: tap a choice when choices are offered, else tap to read on.
bool Autoplay::ReadDialogue(bool careful)
{
    Scene* scene = engine.CurrentScene();
    if (!scene)
        return false;
    for (Component* c : scene->FindComponents(InkPresenter::StaticType())) {
        auto* presenter = static_cast<InkPresenter*>(c);
        if (!presenter->IsActiveAndEnabled() || !presenter->storyRunning)
            continue;
        if (presenter->waitingOnInput) {
            // Button i offers the story's choice i.
            std::vector<SceneObject*> offered;
            SceneObject* good = nullptr;
            for (size_t i = 0; i < presenter->choiceButtons.size(); ++i) {
                const Button* button = presenter->choiceButtons[i].Get();
                if (!button || !Reachable(button->Owner()))
                    continue;
                offered.push_back(&button->Owner());
                if (!good && MarkedGood(*presenter, i))
                    good = &button->Owner();
            }
            if (offered.empty())
                continue;
            SceneObject* pick = offered[careful ? 0 : Next() % offered.size()];
            if (careful && good)
                pick = good;
            Tap(*pick);
            return true;
        }
        if (const PanelGroup* box = presenter->dialogBox.Get(); box && Reachable(box->Owner())) {
            Tap(box->Owner());
            return true;
        }
    }
    return false;
}

// A marked character waits: walk the avatar into it, round whatever stands between.
bool Autoplay::WalkToMarkedCharacter()
{
    Scene* scene = engine.CurrentScene();
    SceneObject* player = Find("World/Player");
    // A joystick that is covered or disabled rules out walking, so later actions get their turn.
    if (!scene || !player || !player->IsActiveInHierarchy() || !FindReachable("World/Controls/Joystick"))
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
        // Practically on top of the character there is no direction left to walk in.
        if (length < 1e-3f)
            return false;
        // No nearer than the last step: something is in the way, so turn aside
        // for a while, the other way each time.
        if (detour == 0 && lastDistance > 0.0f && length > lastDistance - 0.05f) {
            // For example, 3.00 away after 3.02 is a gain under 0.05, so a detour of six walks
            // begins.
            detourLeft = !detourLeft;
            detour = detourLeft ? 6 : -6;
        }
        // Kept up to date during a detour as well, so the first test after it compares with the
        // detour's last walk.
        lastDistance = length;
        float angle = std::atan2(to.y, to.x);
        if (detour != 0) {
            // About 74 degrees off the straight line, with the sign of detour choosing the side;
            // the count then moves one towards zero.
            angle += detour > 0 ? 1.3f : -1.3f;
            detour += detour > 0 ? -1 : 1;
        }
        Walk({std::cos(angle), std::sin(angle)}, 0.25f);
        return true;
    }
    // Nobody is marked, so the next walk must not be measured against this one's distance.
    lastDistance = 0.0f;
    return false;
}

} // namespace pandal

#pragma once
// The bot: plays from the title scene to the result screen through the
// controls a player sees — taps at the centre of what a finger could reach,
// drags, the on-screen joystick to walk, taps to read on. It reads the scene
// only to decide what to do next. Its own random stream comes from the seed,
// apart from the game's, so two runs of a seed are the same run.
//
// Sections: seeing; acting; playing (common, idle, random); careful play in
// AutoplayCareful.cpp.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bot/AutoplayReport.h"
#include "bot/AutoplayStrategy.h"
#include "platform/FieldType.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/input/InputEvent.h"

namespace pandal {

class Engine;
class PanelGroup;
class SceneObject;
class Task;
class TaskMaster;

class Autoplay {
public:
    Autoplay(Engine& engine, AutoplayStrategy strategy, std::uint64_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays until the result screen shows, the game quits or maxFrames pass,
    // or, with stopAtFrame set, the engine's frame count reaches it (stopped).
    AutoplayReport Run(std::int64_t maxFrames);
    // The same run an action at a time, for a front end that must draw between
    // them: one action and the frames it takes; false once the run is over
    // (or stopped at the frame asked for).
    bool PlayStep(std::int64_t maxFrames);
    // What the run has earned so far (all of it once PlayStep is false).
    AutoplayReport Report();
    // From that frame on, at the first frame when also holds (always, without one).
    void SetStopAtFrame(long long frame, std::function<bool()> when = {})
    {
        stopAtFrame = frame;
        stopWhen = std::move(when);
    }
    bool Stopped() const { return stopped; }
    // Everything the bot holds, for a saved game: played on from it, the run
    // goes on exactly as it would have.
    Json SaveState() const;
    bool LoadState(const Json& in, std::string& why);
    // Each action goes to the log as "autoplay: ...".
    void SetTrace(bool on) { trace = on; }

private:
    // ---- Seeing
    // Shown, interactable where it is a control, and a tap at its centre reaches it.
    bool Reachable(const SceneObject& object) const;
    SceneObject* Find(const std::string& path) const;
    SceneObject* FindReachable(const std::string& path) const;
    std::vector<SceneObject*> ReachableControls() const;
    bool ResultShown() const;
    bool PanelShown(const std::string& path) const;
    float Shared(const char* id) const;
    TaskMaster* Clock() const;
    Vec2 ScreenSize() const;

    // ---- Acting; each plans the frames it takes, played one a loop turn
    void Tap(const SceneObject& object);
    void TapAt(Vec2 screen);
    void Wait(float seconds);
    void Walk(Vec2 stick, float seconds);
    void Drag(Vec2 from, Vec2 to, int frames);
    void LiftJoystick();
    // One frame: the events a finger makes, then a step; seconds < 0 is one fixed step.
    void Plan(std::vector<InputEvent> events, float seconds = -1.0f);
    void Trace(const std::string& line) const;
    // Drags a scroll view so that a row inside it comes into reach.
    bool ScrollTowards(const SceneObject& view, const SceneObject& row);
    // Taps the first of the paths a finger reaches; whether there was one.
    bool TapReachable(std::initializer_list<const char*> paths);
    // Taps the control when a finger reaches it, else scrolls the list at
    // listPath towards the row; whether it did either.
    bool TapOrScroll(const SceneObject* control, const char* listPath, const SceneObject& row);

    // ---- Playing; each returns whether it did something
    bool PlayCommon();
    bool CloseLists();
    void PlayIdle();
    void PlayRandom();
    bool ReadDialogue(bool careful);
    bool WalkToMarkedCharacter();

    // ---- Careful play (AutoplayCareful.cpp)
    void PlayCareful();
    bool SolveQuiz();
    bool SolveJigsaw();
    bool OrderFood();
    bool SetBudget();
    bool PickVolunteer();
    bool PickVendor();
    bool PlanTasks();
    bool StartClock();
    bool NeedsStaff(const Task& task) const;
    bool NeedsVendor(const Task& task) const;
    bool NeedsFood(const Task& task) const;

    std::uint32_t Next();

    Engine& engine;
    AutoplayStrategy strategy;
    std::uint64_t seed;
    std::uint64_t state;
    AutoplayReport report;
    struct Frame {
        std::vector<InputEvent> events;
        float seconds = -1.0f;
    };
    std::deque<Frame> plan;
    bool begun = false;
    bool over = false;
    long long firstFrame = 0;
    double wallBefore = 0.0; // of the run this one resumes
    std::chrono::steady_clock::time_point begin, end;
    long long stopAtFrame = -1;
    std::function<bool()> stopWhen;
    bool StopHere() const { return stopAtFrame >= 0 && Time::FrameCount() >= stopAtFrame && (!stopWhen || stopWhen()); }
    bool stopped = false;
    bool resumed = false; // its frames counted from the saved run's first
    bool joystickHeld = false;
    bool trace = false;
    bool staffedAll = false;     // idle has put everyone to work
    int budgetDrags = 0;         // tries at the slider for the panel now open
    float lastDistance = 0.0f;   // to the character walked to, for getting round things
    int detour = 0;              // steps left going round, signed by the side
    bool detourLeft = false;
};

} // namespace pandal

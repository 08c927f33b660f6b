#pragma once
// The headless driver's scripts: one step a line.
//   frames N                      step N frames, each one fixed step long
//   call TARGET.Operation [ARG]   call an operation (on every instance for a bare type)
//   set TARGET.field VALUE        assign a field
//   expect TARGET.field VALUE     compare a field; a mismatch fails the script
//   expect-log "TEXT"             a log line since the last expect-log's match equals TEXT
//   quit                          stop here
// TARGET is PATH:Component, Component (every instance, hierarchy order) or
// @asset-id; a field may be followed through references and list indices
// (TaskMaster.inGameMinute.Value, @task.assignedVolunteers[0].volunteerName,
// @task.assignedVolunteers.count). Tokens with spaces go in double quotes
// (inside them \n is a line break).
// Other modules add steps with ScriptRunner::Register. The pointer steps
// (PointerSteps.cpp) feed the input system as a finger would, so hidden,
// covered and non-interactable controls ignore them as on a screen; each steps
// the frames it takes. Positions are screen pixels from the bottom left.
//   tap PATH                      finger down at the centre of the UI element at
//                                 PATH, next frame up (2 frames); no object at
//                                 PATH fails the script
//   tap-at X Y                    the same at a screen point
//   drag X1 Y1 X2 Y2 FRAMES       down, FRAMES frames of even movement, up
//   joystick X Y                  a finger on the first active Joystick, held at
//                                 (X, Y) of its range until the next joystick
//                                 step; "joystick 0 0" lifts it. While it is
//                                 held its finger is the first touch, so the
//                                 primary pointer stays down through taps
//   wheel V [X Y]                 the wheel turned V notches (up is positive;
//                                 "Mouse ScrollWheel" reads 0.1 a notch), with
//                                 the mouse at (X, Y) when given (1 frame)
//   touches FRAMES X1 Y1 X2 Y2 [X1 Y1 X2 Y2 ...]
//                                 one finger for each four numbers, from (X1, Y1)
//                                 to (X2, Y2): all down together, FRAMES frames
//                                 of movement, all up together (a pinch is two)
// TransformSteps.cpp and ObjectSteps.cpp add
//   expect-scale PATH X Y         an object's local scale
//   expect-position PATH X Y      its world position
//   expect-in-view PATH yes|no    whether the main camera shows it
//   expect-active PATH yes|no     whether an object is shown (its own flag)
// The UI adds (ui/ScreenStep.cpp, ui/FitStep.cpp)
//   screen W H                    lay the UI out for a W x H pixel screen
//   expect-fit PATH CONTROL TEXT  what shows under PATH fits the screen: labels
//                                 at least TEXT pixels, reachable controls at
//                                 least CONTROL pixels each way
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/TypeInfo.h"

namespace pandal {

class Engine;
class Tracked;

class ScriptRunner {
public:
    // A step gets its arguments (the words after its name); false with a reason fails the script.
    using Step = std::function<bool(ScriptRunner& runner, const std::vector<std::string>& args, std::string& error)>;
    static void Register(const std::string& name, Step step);

    explicit ScriptRunner(Engine& engine);

    // Runs every line; false at the first failure, after logging it.
    bool Run(std::istream& script, const std::string& scriptName);
    bool RunLine(const std::string& line, std::string& error);
    bool QuitRequested() const { return quit; }

    Engine& GetEngine() { return engine; }
    void StepFrames(int count);

    // Splits a line into words; double quotes group, \" and \\ escape, \n breaks the line.
    static bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error);
    // A step's numeric word: the whole word one finite number.
    static bool FiniteNumber(const std::string& word, float& out);
    // The targets a TARGET word names, or an error.
    bool ResolveTargets(const std::string& target, std::vector<Tracked*>& out, std::string& error) const;
    // Resolves a reference text: @asset, Path, Path:Type.
    Tracked* ResolveReference(const std::string& text) const;

    // The pointer steps' fingers: the tapping one, and the joystick's, apart so a held stick survives taps.
    static constexpr int tapFinger = 0;
    static constexpr int joystickFinger = 9;
    // The first active joystick, laid out: its centre and where a finger holds
    // it at (X, Y) of its range; false when the scene has none.
    static bool JoystickPoints(Engine& engine, Vec2 stick, Vec2& centre, Vec2& at);

private:
    struct FieldCursor {
        void* field = nullptr;
        const FieldType* type = nullptr;
        bool isCount = false; // the path ended in a list's `count`
        size_t count = 0;
    };
    bool SplitTarget(const std::string& word, std::string& target, std::string& rest, std::string& error) const;
    bool Follow(Tracked* start, const std::string& path, FieldCursor& out, std::string& error) const;
    bool ArgumentFor(const OperationInfo& op, const std::string& text, Argument& out, std::string& error) const;

    bool DoCall(const std::vector<std::string>& args, std::string& error);
    bool DoSet(const std::vector<std::string>& args, std::string& error);
    bool DoExpect(const std::vector<std::string>& args, std::string& error);
    bool DoExpectLog(const std::vector<std::string>& args, std::string& error);

    Engine& engine;
    size_t logCursor = 0;
    bool quit = false;
};

} // namespace pandal

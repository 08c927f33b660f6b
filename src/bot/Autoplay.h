#pragma once
// The bot: plays from the title scene to the result screen through the
// controls a player sees — taps at the centre of what a finger could reach,
// the on-screen joystick to walk, taps to read on. It reads the scene only to
// decide what to do next. Its own random stream comes from the seed, apart
// from the game's, so two runs of a seed are the same run.
//
// Sections: seeing; acting; playing (common, idle, random, careful).
#include <cstdint>
#include <string>
#include <vector>

#include "bot/AutoplayReport.h"
#include "bot/AutoplayStrategy.h"
#include "platform/Math.h"

namespace pandal {

class Engine;
class ScriptRunner;
class SceneObject;

class Autoplay {
public:
    Autoplay(Engine& engine, AutoplayStrategy strategy, std::uint64_t seed);
    ~Autoplay();

    // Plays until the result screen shows, the game quits or maxFrames pass.
    AutoplayReport Run(std::int64_t maxFrames);

private:
    // ---- Seeing
    // Shown, interactable where it is a control, and a tap at its centre reaches it.
    bool Reachable(const SceneObject& object) const;
    SceneObject* Find(const std::string& path) const;
    SceneObject* FindReachable(const std::string& path) const;
    std::vector<SceneObject*> ReachableControls() const;
    bool ResultShown() const;
    float Shared(const char* id) const;

    // ---- Acting; each steps the frames it takes
    void Tap(const SceneObject& object);
    void TapAt(Vec2 screen);
    void Wait(float seconds);
    void Walk(Vec2 stick, float seconds);
    void Drag(Vec2 from, Vec2 to, int frames);
    bool Line(const std::string& line);

    // ---- Playing; each returns whether it did something
    bool PlayCommon();
    void PlayIdle();
    void PlayRandom();
    void PlayCareful();
    bool ReadDialogue(bool choose);
    bool WalkToMarkedCharacter();

    std::uint32_t Next();

    Engine& engine;
    AutoplayStrategy strategy;
    std::uint64_t seed;
    std::uint64_t state;
    ScriptRunner* runner;
    AutoplayReport report;
    bool joystickHeld = false;
};

} // namespace pandal

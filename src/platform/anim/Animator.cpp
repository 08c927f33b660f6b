/*
 * Keeps one current state and turns the time spent in it into a sprite on the owner. Play finds a
 * name and passes its index to Enter, which resets the clock and shows a frame at once; OnFrame
 * then advances the clock and calls ShowFrame again. ShowFrame writes a sprite only when the frame
 * number changes; shownFrame is -1 before anything is shown and -2 once a missing clip has been
 * logged.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/JsonQuote.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal {

PANDAL_REGISTER(Animator, Component)
{
    type.State("current", &Animator::current).State("currentIndex", &Animator::currentIndex).State("shownFrame", &Animator::shownFrame);

    type.Field("states", &Animator::states)
        .Field("clips", &Animator::clips)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed).Range(0, 100)
        .Operation("Play", &Animator::Play);
}

namespace {
void Fault(const Component& c, const std::string& what) { Log::Write("Animator on " + c.Owner().Path() + ": " + what); }
} // namespace

bool Animator::HasState(const std::string& stateName) const
{
    for (const std::string& s : states)
        if (s == stateName)
            return true;
    return false;
}

void Animator::Play(const std::string& stateName)
{
    // The index test matters because `current` starts empty and would otherwise match a state with
    // an empty name.
    if (currentIndex >= 0 && stateName == current)
        return;
    // With duplicate names the first one is entered.
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i] == stateName) {
            Enter(static_cast<int>(i));
            return;
        }
    }
    Fault(*this, "no state " + QuoteText(stateName));
}

void Animator::OnStart()
{
    // A mismatch is only logged; a state beyond the end of `clips` is later treated as having no
    // clip.
    if (states.size() != clips.size() && !listFaultLogged) {
        listFaultLogged = true;
        Fault(*this, "states and clips differ in length (" + std::to_string(states.size()) + " states, " +
                         std::to_string(clips.size()) + " clips)");
    }
    // A state asked for before the first frame wins over the default.
    if (currentIndex >= 0 || states.empty())
        return;
    if (defaultState.empty())
        Enter(0);
    else
        Play(defaultState);
}

void Animator::Enter(int index)
{
    currentIndex = index;
    current = states[static_cast<size_t>(index)];
    stateTime = 0.0;
    // Resetting to -1 makes ShowFrame write the sprite even if the new clip starts on the same
    // frame number. The index and name are set first because ShowFrame reads them.
    shownFrame = -1;
    ShowFrame();
}

void Animator::OnFrame()
{
    if (currentIndex < 0)
        return;
    stateTime += static_cast<double>(Time::DeltaTime()) * speed;
    const SpriteClip* clip = static_cast<size_t>(currentIndex) < clips.size() ? clips[currentIndex].Get() : nullptr;
    // Keep a looping clip's clock small so frame arithmetic stays exact over a long run.
    if (clip && clip->loop) {
        // A length of 2.0 turns a time of 2.5 into 0.5. Zero is excluded because fmod by zero
        // gives NaN. A non-looping clock keeps growing, which IsStateFinished relies on.
        double length = clip->Length();
        if (length > 0.0 && stateTime >= length)
            stateTime = std::fmod(stateTime, length);
    }
    ShowFrame();
}

bool Animator::IsStateFinished() const
{
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= clips.size())
        return false;
    const SpriteClip* clip = clips[currentIndex].Get();
    // The small tolerance absorbs rounding in the summed frame times: 0.9999995 counts as the end
    // of a 1.0 second clip.
    return clip && !clip->loop && stateTime + 1e-6 >= clip->Length();
}

void Animator::ShowFrame()
{
    const SpriteClip* clip = static_cast<size_t>(currentIndex) < clips.size() ? clips[currentIndex].Get() : nullptr;
    if (!clip) {
        // Marking the state with -2 stops the same line being logged on each frame; Enter clears
        // the mark.
        if (shownFrame != -2)
            Fault(*this, "state " + QuoteText(current) + " has no clip");
        shownFrame = -2;
        return;
    }
    int frame = clip->FrameAt(stateTime);
    if (frame < 0 || frame == shownFrame)
        return;
    // Recorded before the write, so a failed write is not retried until the frame number changes.
    shownFrame = frame;
    if (!binding.SetSprite(Owner(), clip->frames[static_cast<size_t>(frame)].Get()) && !targetFaultLogged) {
        targetFaultLogged = true;
        Fault(*this, "the object has no component with a sprite to animate");
    }
}

// The time into the state is a double, which no field kind holds.
void Animator::SaveExtra(Json& out) const { out = stateTime; }

bool Animator::LoadExtra(const Json& in, std::string& why)
{
    // The type test comes first because get<double> throws on a value such as text. On failure the
    // comma expression fills `why`, returns false and leaves stateTime unchanged.
    if (!in.is_number() || !std::isfinite(in.get<double>()) || in.get<double>() < 0.0)
        return why = "the time into its state is not a number of seconds", false;
    stateTime = in.get<double>();
    return true;
}

} // namespace pandal

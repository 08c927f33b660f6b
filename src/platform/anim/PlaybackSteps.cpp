// Headless driver steps that look at what plays:
//   expect-playing TARGET yes|no   an AudioSource, Timeline or ClipAnimation
//   expect-state TARGET NAME       an Animator's current state
// TARGET as in ScriptRunner.h; a bare type checks every instance.
#include <string>
#include <vector>

#include "platform/driver/ScriptRunner.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioSource.h"

namespace pandal {
namespace {

using Args = std::vector<std::string>;

// -1 when the target is none of the kinds that play.
int Playing(Tracked* target)
{
    // The type test is what makes the cast valid. The bool turns into 0 or 1, which leaves -1 free
    // for other kinds.
    if (target->IsA(AudioSource::StaticType()))
        return static_cast<AudioSource*>(target)->IsPlaying();
    if (target->IsA(Timeline::StaticType()))
        return static_cast<Timeline*>(target)->IsPlaying();
    if (target->IsA(ClipAnimation::StaticType()))
        return static_cast<ClipAnimation*>(target)->IsPlaying();
    return -1;
}

bool ExpectPlaying(ScriptRunner& runner, const Args& args, std::string& error)
{
    // Any other word has to be refused here, since the comparison below would read it as "no". The
    // comma operator stores the message and then yields false.
    if (args.size() != 2 || (args[1] != "yes" && args[1] != "no"))
        return error = "expect-playing TARGET yes|no", false;
    std::vector<Tracked*> targets;
    if (!runner.ResolveTargets(args[0], targets, error))
        return false;
    const int wanted = args[1] == "yes";
    // The first target that disagrees ends the step, so later ones are not looked at.
    for (Tracked* target : targets) {
        int playing = Playing(target);
        // Sorted out before the comparison: -1 differs from both 0 and 1, and as a nonzero value
        // it would be reported as "playing".
        if (playing < 0)
            return error = args[0] + " is not an AudioSource, Timeline or ClipAnimation", false;
        if (playing != wanted)
            return error = args[0] + ": expected " + (wanted ? "playing" : "not playing") + ", found " +
                           (playing ? "playing" : "not playing"),
                   false;
    }
    return true;
}

bool ExpectState(ScriptRunner& runner, const Args& args, std::string& error)
{
    if (args.size() != 2)
        return error = "expect-state TARGET NAME", false;
    std::vector<Tracked*> targets;
    if (!runner.ResolveTargets(args[0], targets, error))
        return false;
    for (Tracked* target : targets) {
        // One target of another type fails the whole step, and the cast below depends on this
        // test.
        if (!target->IsA(Animator::StaticType()))
            return error = args[0] + " is not an Animator", false;
        // The name is empty until the Animator has entered a state, so a check made before then
        // reports found ''.
        const std::string& state = static_cast<Animator*>(target)->CurrentState();
        if (state != args[1])
            return error = args[0] + ": expected state '" + args[1] + "', found '" + state + "'", false;
    }
    return true;
}

// Initialising this constant is what runs the two Register calls, so no other code has to name
// these functions. The value itself is not needed.
[[maybe_unused]] const bool registered = [] {
    ScriptRunner::Register("expect-playing", ExpectPlaying);
    ScriptRunner::Register("expect-state", ExpectState);
    return true;
}();

} // namespace
} // namespace pandal

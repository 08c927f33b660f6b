/*
 * Runs a clock over an AnimationClip and writes each sampled pose to the owner. Play rewinds the
 * clock and applies the first pose at once; OnFrame advances it, wraps or clamps it, and applies
 * the result. Stop only clears the playing flag, so the time and the last pose remain.
 */
#include "platform/anim/ClipAnimation.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal {

PANDAL_REGISTER(ClipAnimation, Component)
{
    type.State("playing", &ClipAnimation::playing).State("time", &ClipAnimation::time);

    type.Field("clip", &ClipAnimation::clip)
        .Field("playOnAwake", &ClipAnimation::playOnAwake)
        .Operation("Play", &ClipAnimation::Play)
        .Operation("Stop", &ClipAnimation::Stop);
}

void ClipAnimation::OnStart()
{
    if (playOnAwake)
        Play();
}

void ClipAnimation::Play()
{
    if (!clip) {
        LogFieldFault("clip");
        return;
    }
    playing = true;
    time = 0.0f;
    Apply();
}

void ClipAnimation::Stop() { playing = false; }

void ClipAnimation::OnFrame()
{
    if (!playing)
        return;
    const AnimationClip* c = clip.Get();
    // A clip that no longer resolves ends playback instead of being looked up again each frame.
    if (!c) {
        playing = false;
        return;
    }
    time += Time::DeltaTime();
    float length = c->Length();
    if (c->loop) {
        // At length 2.0 a time of 2.5 wraps to 0.5; the test avoids the NaN that fmod gives for
        // zero.
        if (length > 0.0f)
            time = std::fmod(time, length);
    } else if (time >= length) {
        // Clamped before Apply, so the final pose is shown even when the frame overshoots the end.
        time = length;
        playing = false;
    }
    Apply();
}

void ClipAnimation::Apply()
{
    const AnimationClip* c = clip.Get();
    if (!c)
        return;
    AnimationClip::Pose pose = c->Sample(time);
    SceneObject& object = Owner();
    if (pose.hasPosition)
        binding.SetPosition(object, pose.position);
    if (pose.hasScale)
        object.localScale = pose.scale;
    if (!pose.hasColor && !pose.hasAlpha)
        return;
    Color color;
    // The present colour is read first so that a clip with only an alpha curve keeps the object's
    // red, green and blue.
    if (!binding.GetColor(object, color)) {
        if (!colorFaultLogged)
            Log::Write("ClipAnimation on " + object.Path() + ": the object has no component with a colour to animate");
        colorFaultLogged = true;
        return;
    }
    if (pose.hasColor)
        color = pose.color;
    // Alpha is its own curve so a fade can run over any colour.
    if (pose.hasAlpha)
        color.a = pose.alpha;
    binding.SetColor(object, color);
}

} // namespace pandal

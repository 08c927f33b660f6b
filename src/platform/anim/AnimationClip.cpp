/*
 * Checks four independent keyframe curves and samples them into one pose. OnLoaded runs Validate,
 * which stores a verdict for each curve, and Sample relies on those verdicts instead of checking
 * key order again. Code that changes the keys must therefore call Validate before the next Sample.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/JsonQuote.h"
#include "platform/Log.h"
#include "platform/anim/Keyframes.h"

namespace pandal {

PANDAL_REGISTER(AnimationClip, Asset)
{
    type.Field("positionTimes", &AnimationClip::positionTimes).Range(0, 1e5)
        .Field("positionKeys", &AnimationClip::positionKeys).Range(-1e6, 1e6)
        .Field("scaleTimes", &AnimationClip::scaleTimes).Range(0, 1e5)
        .Field("scaleKeys", &AnimationClip::scaleKeys).Range(-1e4, 1e4)
        .Field("colorTimes", &AnimationClip::colorTimes).Range(0, 1e5)
        .Field("colorKeys", &AnimationClip::colorKeys)
        .Field("alphaTimes", &AnimationClip::alphaTimes).Range(0, 1e5)
        .Field("alphaKeys", &AnimationClip::alphaKeys).Range(0, 1)
        .Field("loop", &AnimationClip::loop)
        .Field("length", &AnimationClip::length).Range(0, 1e5);
}

void AnimationClip::OnLoaded() { Validate(); }

void AnimationClip::Validate()
{
    // CurveFault returns nullptr for a usable curve, so its result serves as both log text and
    // verdict. An empty curve passes here, and SampleCurve then returns false for it.
    auto check = [this](const char* name, const char* fault) {
        if (fault)
            Log::Write("AnimationClip " + QuoteText(id) + ": " + name + " " + fault);
        return fault == nullptr;
    };
    positionOk = check("positionKeys", CurveFault(positionTimes, positionKeys));
    scaleOk = check("scaleKeys", CurveFault(scaleTimes, scaleKeys));
    colorOk = check("colorKeys", CurveFault(colorTimes, colorKeys));
    alphaOk = check("alphaKeys", CurveFault(alphaTimes, alphaKeys));
}

float AnimationClip::Length() const
{
    if (length > 0.0f)
        return length;
    float last = 0.0f;
    // back() is a curve's latest key only because times ascend. Position keys ending at 1.5 and
    // alpha keys ending at 2.0 give 2.0.
    for (const std::vector<float>* times : {&positionTimes, &scaleTimes, &colorTimes, &alphaTimes})
        if (!times->empty())
            last = std::max(last, times->back());
    return last;
}

AnimationClip::Pose AnimationClip::Sample(float seconds) const
{
    Pose pose;
    // A skipped curve keeps its has-flag false. The time is neither wrapped nor looped here; that
    // is left to the caller. Keys 0 and 10 at times 1 and 3, sampled at 1.5, give 2.5.
    if (positionOk)
        pose.hasPosition = SampleCurve(positionTimes, positionKeys, seconds, pose.position);
    if (scaleOk)
        pose.hasScale = SampleCurve(scaleTimes, scaleKeys, seconds, pose.scale);
    if (colorOk)
        pose.hasColor = SampleCurve(colorTimes, colorKeys, seconds, pose.color);
    if (alphaOk)
        pose.hasAlpha = SampleCurve(alphaTimes, alphaKeys, seconds, pose.alpha);
    return pose;
}

} // namespace pandal

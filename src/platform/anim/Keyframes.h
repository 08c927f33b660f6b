#pragma once
// Linear keyframe sampling shared by clip animations and timeline tracks.
// A curve is two parallel lists: key times in seconds, ascending, and values.
#include <cstddef>
#include <vector>

#include "platform/Math.h"

namespace pandal {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Color Lerp(Color a, Color b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Empty when the lists are usable; otherwise why not, for the one log line.
template <class V>
const char* CurveFault(const std::vector<float>& times, const std::vector<V>& values)
{
    if (times.size() != values.size())
        return "has a different number of times and values";
    for (std::size_t i = 1; i < times.size(); ++i)
        if (!(times[i] >= times[i - 1]))
            return "times are not in ascending order";
    return nullptr;
}

// The value at time t: held before the first key and after the last. False for an
// empty or faulty curve, which then leaves its target alone.
template <class V>
bool SampleCurve(const std::vector<float>& times, const std::vector<V>& values, float t, V& out)
{
    if (times.empty() || times.size() != values.size())
        return false;
    if (t <= times.front()) {
        out = values.front();
        return true;
    }
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (t < times[i]) {
            float span = times[i] - times[i - 1];
            float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
            out = Lerp(values[i - 1], values[i], f);
            return true;
        }
    }
    out = values.back();
    return true;
}

} // namespace pandal

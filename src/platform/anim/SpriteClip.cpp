/*
 * Turns a time in seconds into a frame index and gives the length of one pass, both from the frame
 * count and rate.
 */
#include "platform/anim/SpriteClip.h"

#include <cmath>

namespace pandal {

PANDAL_REGISTER(SpriteClip, Asset)
{
    type.Field("frames", &SpriteClip::frames)
        .Field("frameRate", &SpriteClip::frameRate).Positive(1000)
        .Field("loop", &SpriteClip::loop);
}

int SpriteClip::FrameAt(double seconds) const
{
    if (frames.empty())
        return -1;
    const long long count = static_cast<long long>(frames.size());
    // The negated comparisons also catch NaN, which gives frame 0.
    if (!(frameRate > 0.0f) || !(seconds > 0.0))
        return 0;
    // A frame boundary met by summing float frame times must count as reached.
    double index = std::floor(seconds * frameRate + 1e-4);
    if (!std::isfinite(index))
        return loop ? 0 : static_cast<int>(count - 1);
    // With four frames, index 5 loops round to 1; a clip that does not loop stays on 3.
    if (loop)
        return static_cast<int>(std::fmod(index, static_cast<double>(count)));
    return index < static_cast<double>(count) ? static_cast<int>(index) : static_cast<int>(count - 1);
}

double SpriteClip::Length() const
{
    if (frames.empty() || !(frameRate > 0.0f))
        return 0.0;
    return static_cast<double>(frames.size()) / frameRate;
}

} // namespace pandal

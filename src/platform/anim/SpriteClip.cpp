#include "platform/anim/SpriteClip.h"

#include <cmath>

namespace pandal {

PANDAL_REGISTER(SpriteClip, Asset)
{
    type.Field("frames", &SpriteClip::frames)
        .Field("frameRate", &SpriteClip::frameRate)
        .Field("loop", &SpriteClip::loop);
}

int SpriteClip::FrameAt(double seconds) const
{
    if (frames.empty())
        return -1;
    const long long count = static_cast<long long>(frames.size());
    if (!(frameRate > 0.0f) || !(seconds > 0.0))
        return 0;
    // A frame boundary met by summing float frame times must count as reached.
    long long index = static_cast<long long>(std::floor(seconds * frameRate + 1e-4));
    if (loop)
        return static_cast<int>(index % count);
    return static_cast<int>(index < count ? index : count - 1);
}

double SpriteClip::Length() const
{
    if (frames.empty() || !(frameRate > 0.0f))
        return 0.0;
    return static_cast<double>(frames.size()) / frameRate;
}

} // namespace pandal

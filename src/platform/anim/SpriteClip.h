#pragma once
// A flip-book clip for an animation state: sprites shown one after another at a
// frame rate, once or looping.
#include <vector>

#include "platform/Asset.h"
#include "platform/Reflect.h"
#include "platform/world/Sprite.h"

namespace pandal {

class SpriteClip final : public Asset {
    PANDAL_TYPE(SpriteClip)

    std::vector<Ref<Sprite>> frames;
    float frameRate = 12.0f; // frames per second
    bool loop = true;

    // The frame shown `seconds` into the clip; -1 when the clip has no frames.
    int FrameAt(double seconds) const;
    // Seconds of one pass through the frames; 0 for an empty clip or no frame rate.
    double Length() const;
};

} // namespace pandal

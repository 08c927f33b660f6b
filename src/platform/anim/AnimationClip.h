#pragma once
// A keyframed clip for ClipAnimation: curves of an object's local position,
// local scale, colour and alpha, each as key times (seconds, ascending) and
// values, sampled linearly. A curve with no keys leaves its property alone; a
// faulty one (lists of different lengths, times out of order) is logged once
// when loaded and then left out.
#include <vector>

#include "platform/Asset.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

class AnimationClip final : public Asset {
    PANDAL_TYPE(AnimationClip)

    std::vector<float> positionTimes;
    std::vector<Vec2> positionKeys;
    std::vector<float> scaleTimes;
    std::vector<Vec2> scaleKeys;
    std::vector<float> colorTimes;
    std::vector<Color> colorKeys;
    std::vector<float> alphaTimes;
    std::vector<float> alphaKeys;
    bool loop = false;
    float length = 0.0f; // seconds; 0: the last key's time

    void OnLoaded() override;
    // Checks the curves again (after changes from code) and logs each faulty one.
    void Validate();
    float Length() const;

    struct Pose {
        bool hasPosition = false, hasScale = false, hasColor = false, hasAlpha = false;
        Vec2 position, scale;
        Color color;
        float alpha = 1.0f;
    };
    Pose Sample(float seconds) const;

private:
    bool positionOk = true, scaleOk = true, colorOk = true, alphaOk = true;
};

} // namespace pandal

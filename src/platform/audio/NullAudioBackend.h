#pragma once
// The backend of headless runs: no sound, only time. A voice plays for its
// clip's length of game time (Time::Now, so time scale and pauses count), or
// until stopped when it loops.
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace pandal {

class NullAudioBackend final : public AudioBackend {
public:
    bool NeedsSamples() const override { return false; }
    Voice Start(const AudioClip& clip, bool loop, float gain) override;
    void Stop(Voice voice) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;
    void Update() override;
    double StartedAt(Voice voice) const override;
    void SetStartedAt(Voice voice, double at) override;

    // The gain last set on a voice; 0 for a voice that is not playing.
    float GainOf(Voice voice) const;

private:
    struct Playing {
        Voice voice = 0;
        double startedAt = 0.0;
        double length = 0.0;
        bool loop = false;
        float gain = 1.0f;
    };
    const Playing* Find(Voice voice) const;
    bool Running(const Playing& p) const;

    std::vector<Playing> voices;
    Voice nextVoice = 1;
};

} // namespace pandal

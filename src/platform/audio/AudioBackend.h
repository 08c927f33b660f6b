#pragma once
// What plays sound: a device (OpenAL on desktop and web, added by the front
// ends) or nothing at all (the null backend of headless runs). The audio system
// owns one; game code never sees it.
#include <cstdint>

namespace pandal {

class AudioClip;

class AudioBackend {
public:
    using Voice = std::uint32_t; // 0: no voice

    virtual ~AudioBackend() = default;
    // A device needs decoded samples; a backend that only keeps time needs the length.
    virtual bool NeedsSamples() const = 0;
    // Starts the clip; 0 when it cannot.
    virtual Voice Start(const AudioClip& clip, bool loop, float gain) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    // False once a voice has ended or was stopped; false for 0.
    virtual bool IsPlaying(Voice voice) const = 0;
    // For saved games, where a backend keeps the game's time: when on the game
    // clock a voice started, and setting it again (a device plays on from the start).
    virtual double StartedAt(Voice voice) const
    {
        (void)voice;
        return 0.0;
    }
    virtual void SetStartedAt(Voice voice, double at)
    {
        (void)voice;
        (void)at;
    }
    // Once per frame, after the frame's calls, for the backend's own upkeep.
    virtual void Update() {}
};

} // namespace pandal

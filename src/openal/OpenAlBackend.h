#pragma once
// Sound through OpenAL: one AL buffer per clip (made on its first play), one
// AL source per voice. When no device opens (a machine without sound, a
// browser that blocks audio) it falls back to keeping time like the null
// backend, so the game behaves the same, only silent.
#include <memory>
#include <vector>

#include "platform/Handle.h"
#include "platform/audio/AudioBackend.h"

namespace pandal {

class NullAudioBackend;

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend();
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    bool HasDevice() const { return context != nullptr; }

    bool NeedsSamples() const override { return HasDevice(); }
    Voice Start(const AudioClip& clip, bool loop, float gain) override;
    void Stop(Voice voice) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;
    // Gives back the AL sources of voices that ended and the buffers of clips that are gone.
    void Update() override;

    // The AL source name of a voice, 0 when none (for tests).
    unsigned SourceOf(Voice voice) const;

private:
    struct Buffer {
        RefBase clip;
        const void* samples = nullptr; // the decoded data the buffer was made from
        unsigned name = 0;
    };
    struct Playing {
        Voice voice = 0;
        unsigned source = 0;
        RefBase clip;
    };
    unsigned BufferFor(const AudioClip& clip);
    void Release(Playing& playing);

    void* device = nullptr;  // ALCdevice*
    void* context = nullptr; // ALCcontext*
    std::unique_ptr<NullAudioBackend> fallback;
    std::vector<Buffer> buffers;
    std::vector<Playing> voices;
    Voice nextVoice = 1;
};

} // namespace pandal

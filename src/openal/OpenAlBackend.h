#pragma once
// Sound through OpenAL: AL buffers per clip (made on its first play), one AL
// source per voice. A clip longer than a second goes up a second at a time, one
// piece a frame, queued on its voices as it arrives: the web's OpenAL converts
// every sample of an upload in script, and a whole song at once is a frame lost. When no device opens (a machine without sound, a
// browser that blocks audio) it falls back to keeping time like the null
// backend, so the game behaves the same, only silent.
#include <cstddef>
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
        const void* samples = nullptr; // the decoded data the buffers were made from
        std::vector<unsigned> names;   // one a piece, in order; fewer than `pieces` while going up
        std::size_t pieces = 0;
        bool IsWhole() const { return names.size() == pieces; }
    };
    struct Playing {
        Voice voice = 0;
        unsigned source = 0;
        RefBase clip;
        bool loop = false;
        // A queue still filling: how many pieces are on it, and the piece it began
        // with (not 0 once it ran dry and went on from where it stopped).
        bool streaming = false;
        std::size_t queued = 0;
        std::size_t firstPiece = 0;
    };
    Buffer* BufferFor(const AudioClip& clip);
    bool UploadPiece(Buffer& buffer, const AudioClip& clip);
    void QueueArrived(Playing& playing, const Buffer& buffer);
    void Refill(Playing& playing);
    void Release(Playing& playing);

    void* device = nullptr;  // ALCdevice*
    void* context = nullptr; // ALCcontext*
    std::unique_ptr<NullAudioBackend> fallback;
    std::vector<Buffer> buffers;
    std::vector<Playing> voices;
    Voice nextVoice = 1;
};

} // namespace pandal

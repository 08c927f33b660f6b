#pragma once
// Sound through OpenAL (the system's on the desktop, Emscripten's on the
// web): one buffer per clip, made on its first play, and a pool of sources
// that voices borrow while they play.
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace pandal {

class OpenAlBackend final : public AudioBackend {
public:
    // Null when no audio device opens; the game then keeps its silent backend.
    static std::unique_ptr<OpenAlBackend> Open();
    ~OpenAlBackend() override;

    bool NeedsSamples() const override { return true; }
    Voice Start(const AudioClip& clip, bool loop, float gain) override;
    void Stop(Voice voice) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;
    void Update() override;

private:
    struct Device;
    explicit OpenAlBackend(std::unique_ptr<Device> device);
    std::unique_ptr<Device> device;
};

} // namespace pandal

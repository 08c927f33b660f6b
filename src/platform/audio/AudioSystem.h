#pragma once
// The engine's audio: holds the backend (the null backend until a front end
// installs a device), decodes clips on first use, starts and stops the voices
// of audio sources and, once a frame after the frame's calls, brings their
// gains up to date with volumes and mixers and forgets voices that ended.
// A front end may have a long clip decoded across frames, and may say that
// content is still coming; a source whose clip is not ready waits meanwhile
// (it is not playing) and starts once it is.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/LoadError.h"
#include "platform/audio/AudioBackend.h"

namespace pandal {

class AudioClip;
class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    AudioBackend& Backend() { return *backend; }
    // Stops every voice of the old backend; the loops that played start again
    // on the new one (a front end may install its device after the first frame).
    void SetBackend(std::unique_ptr<AudioBackend> next);

    // Ogg files over `filesAbove` bytes (the music, not the effects of a few
    // kilobytes, whose first play should not lag a frame) decoded at most this
    // many milliseconds a frame, counted from the frame's start, at least a block
    // when the frame still has time; none in a frame that ends with a scene load
    // or a restore. 0, the default, decodes a clip at once when a source first plays it.
    void SetDecodeBudget(double milliseconds, std::size_t filesAbove)
    {
        decodeBudget = milliseconds;
        sliceAbove = filesAbove;
    }
    // While content is coming, a clip whose file is not there yet is not refused:
    // its sources wait for it. Saying it has come starts them.
    void SetContentComing(bool coming);

    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    // Loads the clip as the backend needs it; on the first refusal logs the
    // one line naming the file.
    bool Prepare(AudioClip& clip);
    // Reads every clip of the assets (format and length) and reports each file
    // that is refused; for the content checker.
    void CheckClips(std::vector<LoadError>& errors);

    void BeginFrame(Engine& engine) override;
    void Render(Engine& engine) override;
    void SceneUnloading(Engine& engine) override;
    const char* SaveName() const override { return "audio"; }
    void SaveState(SaveRefs& refs, Json& out) const override;
    bool LoadState(SaveRefs& refs, const Json& in, std::string& why) override;

private:
    struct Decoding;
    std::string PathOf(const AudioClip& clip) const;
    // True when the source must wait for its clip (a decode is started if need be).
    bool MustWait(AudioClip& clip);
    void DecodeSome();
    void StartWaiting();
    void StopAll();

    Engine& engine;
    std::unique_ptr<AudioBackend> backend;
    std::vector<Ref<AudioSource>> playing;
    std::vector<Ref<AudioSource>> waiting;
    std::vector<std::unique_ptr<Decoding>> decodings; // the first one advances
    double decodeBudget = 0.0;
    std::chrono::steady_clock::time_point frameStart;
    bool skippedFullFrame = false;
    std::size_t sliceAbove = 0;
    bool contentComing = false;
};

} // namespace pandal

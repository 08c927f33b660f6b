#pragma once
// A sound from content/audio/ (WAV or OGG). Nothing is read when the assets
// load: the audio system decodes a clip the first time a source plays it, the
// format and length only when the backend needs no samples. A file that cannot
// be read or decoded is refused once with the file named, and the clip then
// stays silent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Reflect.h"

namespace pandal {

struct DecodedAudio;

class AudioClip final : public Asset {
    PANDAL_TYPE(AudioClip)

    std::string file; // under content/audio/

    enum class State { NotLoaded, Described, Decoded, Refused };

    // Reads and decodes `path`; false with "path: why". A clip already refused
    // is not read again; one described only is read again for its samples.
    bool Load(const std::string& path, bool withSamples, std::string& error);
    // The same from bytes in memory, `name` standing for the file in errors.
    bool LoadBytes(const std::vector<std::uint8_t>& bytes, const std::string& name, bool withSamples,
                   std::string& error);
    // Takes the samples of a decode done elsewhere (spread over frames).
    void TakeDecoded(DecodedAudio&& decoded);
    // Marks the clip refused without reading anything (a bad authored name).
    void Refuse(const std::string& name, const std::string& why);
    void Unload();

    State GetState() const { return state; }
    bool IsUsable() const { return state == State::Described || state == State::Decoded; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    std::int64_t Frames() const { return frames; }
    // Seconds; 0 until loaded.
    double Length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    const std::vector<std::int16_t>& Samples() const { return samples; }
    // For a refused clip: the file (or name) and why.
    const std::string& RefusedFile() const { return refusedFile; }
    const std::string& RefusalReason() const { return refusal; }

private:
    State state = State::NotLoaded;
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;
    std::vector<std::int16_t> samples;
    std::string refusedFile;
    std::string refusal;
};

} // namespace pandal

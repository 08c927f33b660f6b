/*
 * Moves a clip between its states: decoded data arrives through TakeDecoded, whether from Load,
 * LoadBytes or a caller's own decode, and failures end in Refuse. A refusal sticks until Unload,
 * or new data through LoadBytes or TakeDecoded, clears it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/FileBytes.h"
#include "platform/audio/AudioDecoding.h"

namespace pandal {

PANDAL_REGISTER(AudioClip, Asset) { type.Field("file", &AudioClip::file); }

bool AudioClip::Load(const std::string& path, bool withSamples, std::string& error)
{
    if (state == State::Refused) {
        error = refusedFile + ": " + refusal;
        return false;
    }
    // A clip with samples also serves a caller that needs only the length; the reverse falls
    // through and reads the file again.
    if (state == State::Decoded || (state == State::Described && !withSamples))
        return true;
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        Refuse(path, "cannot open the sound file");
        error = path + ": " + refusal;
        return false;
    }
    return LoadBytes(bytes, path, withSamples, error);
}

bool AudioClip::LoadBytes(const std::vector<std::uint8_t>& bytes, const std::string& name, bool withSamples,
                          std::string& error)
{
    DecodedAudio decoded;
    std::string why;
    if (!DecodeAudio(bytes.data(), bytes.size(), withSamples, decoded, why)) {
        Refuse(name, why);
        error = name + ": " + why;
        return false;
    }
    TakeDecoded(std::move(decoded));
    // TakeDecoded marks every clip Decoded; without this step a later Load with samples would
    // return early and leave the clip empty.
    if (!withSamples)
        state = State::Described;
    return true;
}

void AudioClip::TakeDecoded(DecodedAudio&& decoded)
{
    sampleRate = decoded.sampleRate;
    channels = decoded.channels;
    frames = decoded.frames;
    samples = std::move(decoded.samples);
    state = State::Decoded;
    refusedFile.clear();
    refusal.clear();
}

void AudioClip::Refuse(const std::string& name, const std::string& why)
{
    // Unload comes first because it clears the refusal texts set below.
    Unload();
    state = State::Refused;
    refusedFile = name;
    refusal = why;
}

void AudioClip::Unload()
{
    state = State::NotLoaded;
    sampleRate = channels = 0;
    frames = 0;
    samples.clear();
    samples.shrink_to_fit();
    refusedFile.clear();
    refusal.clear();
}

} // namespace pandal

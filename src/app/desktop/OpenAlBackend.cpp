/*
 * Plays clips on a fixed pool of OpenAL sources and hands out voice numbers to refer to them.
 * Start uploads a clip's samples the first time, borrows a free source and tags its slot with a
 * new voice; Stop, SetGain and IsPlaying look that tag up, and Update clears it once the sound has
 * ended. A voice whose slot was cleared matches nothing, so late calls with it do nothing or
 * report false.
 */
#include "app/desktop/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace pandal {
namespace {
// More voices than the game ever plays at once; a start beyond it is refused.
constexpr int kSources = 32;
} // namespace

struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Keyed by the clip's address, so a clip must stay alive and unchanged for as long as it may
    // be played. Several sources can share one buffer.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    struct Slot {
        ALuint source = 0;
        Voice voice = 0; // 0: free
    };
    std::vector<Slot> slots;
    Voice nextVoice = 1;

    Slot* Find(Voice voice)
    {
        // Voice 0 has to be ruled out, or it would match the first free slot.
        for (Slot& slot : slots)
            if (voice != 0 && slot.voice == voice)
                return &slot;
        return nullptr;
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open()
{
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(nullptr);
    if (!d->device)
        return nullptr;
    // From here a failure must undo the earlier steps by hand: no OpenAlBackend exists yet whose
    // destructor would close the device.
    d->context = alcCreateContext(d->device, nullptr);
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        if (d->context)
            alcDestroyContext(d->context);
        alcCloseDevice(d->device);
        return nullptr;
    }
    d->slots.resize(kSources);
    for (auto& slot : d->slots)
        alGenSources(1, &slot.source);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(d)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> d) : device(std::move(d)) {}

OpenAlBackend::~OpenAlBackend()
{
    // Sources go first, because OpenAL refuses to delete a buffer that is still attached to one.
    for (auto& slot : device->slots) {
        alSourceStop(slot.source);
        alDeleteSources(1, &slot.source);
    }
    for (auto& [clip, buffer] : device->buffers)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device->context);
    alcCloseDevice(device->device);
}

AudioBackend::Voice OpenAlBackend::Start(const AudioClip& clip, bool loop, float gain)
{
    const auto& samples = clip.Samples();
    if (samples.empty() || clip.SampleRate() <= 0 || (clip.Channels() != 1 && clip.Channels() != 2))
        return 0;
    auto it = device->buffers.find(&clip);
    if (it == device->buffers.end()) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip.SampleRate());
        it = device->buffers.emplace(&clip, buffer).first;
    }
    // Takes back sources that have finished since the last update, so that ended sounds do not
    // make this start fail.
    Update();
    for (auto& slot : device->slots) {
        if (slot.voice != 0)
            continue;
        alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(it->second));
        alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(slot.source, AL_GAIN, gain);
        alSourcePlay(slot.source);
        // The counter skips 0 when it wraps, since 0 marks a free slot and a refused start.
        slot.voice = device->nextVoice++;
        if (device->nextVoice == 0)
            device->nextVoice = 1;
        return slot.voice;
    }
    return 0;
}

void OpenAlBackend::Stop(Voice voice)
{
    if (auto* slot = device->Find(voice)) {
        alSourceStop(slot->source);
        alSourcei(slot->source, AL_BUFFER, 0);
        slot->voice = 0;
    }
}

void OpenAlBackend::SetGain(Voice voice, float gain)
{
    if (auto* slot = device->Find(voice))
        alSourcef(slot->source, AL_GAIN, gain);
}

bool OpenAlBackend::IsPlaying(Voice voice) const
{
    auto* slot = device->Find(voice);
    if (!slot)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenAlBackend::Update()
{
    // Voices that have played out give their source back.
    for (auto& slot : device->slots) {
        if (slot.voice == 0)
            continue;
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        // A looping source does not reach this state by itself; its voice keeps the slot until
        // Stop.
        if (state == AL_STOPPED) {
            alSourcei(slot.source, AL_BUFFER, 0);
            slot.voice = 0;
        }
    }
}

} // namespace pandal

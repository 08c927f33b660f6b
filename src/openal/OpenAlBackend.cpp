#include "openal/OpenAlBackend.h"

#include <algorithm>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/JsonQuote.h"
#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"

namespace pandal {

OpenAlBackend::OpenAlBackend()
{
    ALCdevice* opened = alcOpenDevice(nullptr);
    ALCcontext* made = opened ? alcCreateContext(opened, nullptr) : nullptr;
    if (made && alcMakeContextCurrent(made)) {
        device = opened;
        context = made;
        return;
    }
    if (made)
        alcDestroyContext(made);
    if (opened)
        alcCloseDevice(opened);
    fallback = std::make_unique<NullAudioBackend>();
    Log::Write("Sound: no audio device; playing silently");
}

OpenAlBackend::~OpenAlBackend()
{
    if (!context)
        return;
    for (Playing& p : voices)
        Release(p);
    for (const Buffer& b : buffers)
        alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip)
{
    RefBase key(&clip);
    for (const Buffer& b : buffers)
        if (b.clip == key && b.samples == clip.Samples().data())
            return b.name;
    const int channels = clip.Channels();
    if ((channels != 1 && channels != 2) || clip.Samples().empty()) {
        Log::Write("Sound: AudioClip " + QuoteText(clip.id) + " has " + std::to_string(channels) +
                   " channels; only mono and stereo play");
        return 0;
    }
    ALuint name = 0;
    alGetError();
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alBufferData(name, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.Samples().data(),
                 static_cast<ALsizei>(clip.Samples().size() * sizeof(clip.Samples()[0])), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        return 0;
    }
    buffers.push_back({key, clip.Samples().data(), name});
    return name;
}

AudioBackend::Voice OpenAlBackend::Start(const AudioClip& clip, bool loop, float gain)
{
    if (fallback)
        return fallback->Start(clip, loop, gain);
    ALuint buffer = BufferFor(clip);
    if (!buffer)
        return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0; // every source of the device is in use: this sound is dropped
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    alSourcePlay(source);
    Voice voice = nextVoice++;
    if (nextVoice == 0)
        nextVoice = 1;
    voices.push_back({voice, source, RefBase(&clip)});
    return voice;
}

void OpenAlBackend::Release(Playing& p)
{
    if (!p.source)
        return;
    alSourceStop(p.source);
    alSourcei(p.source, AL_BUFFER, 0);
    alDeleteSources(1, &p.source);
    p.source = 0;
}

void OpenAlBackend::Stop(Voice voice)
{
    if (fallback)
        return fallback->Stop(voice);
    for (Playing& p : voices)
        if (p.voice == voice)
            Release(p);
    voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Playing& p) { return p.source == 0; }),
                 voices.end());
}

void OpenAlBackend::SetGain(Voice voice, float gain)
{
    if (fallback)
        return fallback->SetGain(voice, gain);
    for (const Playing& p : voices)
        if (p.voice == voice)
            alSourcef(p.source, AL_GAIN, gain);
}

bool OpenAlBackend::IsPlaying(Voice voice) const
{
    if (fallback)
        return fallback->IsPlaying(voice);
    for (const Playing& p : voices) {
        if (p.voice != voice)
            continue;
        ALint state = AL_STOPPED;
        alGetSourcei(p.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_INITIAL;
    }
    return false;
}

unsigned OpenAlBackend::SourceOf(Voice voice) const
{
    for (const Playing& p : voices)
        if (p.voice == voice)
            return p.source;
    return 0;
}

void OpenAlBackend::Update()
{
    if (fallback)
        return fallback->Update();
    for (Playing& p : voices)
        if (!IsPlaying(p.voice))
            Release(p);
    voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Playing& p) { return p.source == 0; }),
                 voices.end());
    // A buffer may go once no voice plays it and its clip is gone or was decoded again.
    auto unused = [&](const Buffer& b) {
        const auto* clip = static_cast<const AudioClip*>(b.clip.GetTracked());
        bool stale = !clip || clip->Samples().data() != b.samples;
        if (!stale)
            return false;
        for (const Playing& p : voices)
            if (p.clip == b.clip)
                return false;
        alDeleteBuffers(1, &b.name);
        return true;
    };
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(), unused), buffers.end());
}

} // namespace pandal

/*
 * Plays 16-bit clips through OpenAL, cutting each into one-second pieces so that a long clip is
 * uploaded over many frames. Start uploads the first piece and plays at once; each Update uploads
 * one more piece per unfinished clip, queues what has arrived on the voices still streaming, then
 * frees finished sources and stale buffers. Voices playing the same samples share one set of
 * buffers. When no device can be opened, playback calls go to a silent fallback instead, and the
 * lists of voices and buffers stay empty.
 */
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
    // A context may exist yet fail to become current, so whatever was made is undone here, context
    // before device.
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
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source.
    for (Playing& p : voices)
        Release(p);
    for (const Buffer& b : buffers)
        alDeleteBuffers(static_cast<ALsizei>(b.names.size()), b.names.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
}

namespace {

// A second of sound a piece: one upload stays a few milliseconds of the web's
// script on a slow phone, and a frame's pause never runs a queue dry.
std::size_t PieceFrames(const AudioClip& clip)
{
    // At least 1, since the result is used as a divisor.
    return static_cast<std::size_t>(std::max(1, clip.SampleRate()));
}

} // namespace

// Finds the clip's buffers or makes them with the first piece uploaded, so a non-null result has
// at least one name. The pointer leads into buffers: use it before an entry is added or removed.
OpenAlBackend::Buffer* OpenAlBackend::BufferFor(const AudioClip& clip)
{
    RefBase key(&clip);
    // The sample address is compared too, so a clip decoded again gets new buffers rather than its
    // old sound.
    for (Buffer& b : buffers)
        if (b.clip == key && b.samples == clip.Samples().data())
            return &b;
    const int channels = clip.Channels();
    if ((channels != 1 && channels != 2) || clip.Samples().empty()) {
        Log::Write("Sound: AudioClip " + QuoteText(clip.id) + " has " + std::to_string(channels) +
                   " channels; only mono and stereo play");
        return nullptr;
    }
    const std::size_t frames = clip.Samples().size() / static_cast<std::size_t>(channels);
    // The piece count rounds up: 100000 frames at 44100 Hz give 144099 / 44100 = 3 pieces, the
    // last one short.
    buffers.push_back({key, clip.Samples().data(), {}, (frames + PieceFrames(clip) - 1) / PieceFrames(clip)});
    if (!UploadPiece(buffers.back(), clip)) {
        buffers.pop_back();
        return nullptr;
    }
    return &buffers.back();
}

// Uploads the piece after those already in names. The buffer must still lack a piece, or frames -
// first would wrap below zero. With 100000 frames at 44100 Hz and two names, first is 88200 and
// count is 11800.
bool OpenAlBackend::UploadPiece(Buffer& buffer, const AudioClip& clip)
{
    const auto channels = static_cast<std::size_t>(clip.Channels());
    const std::size_t frames = clip.Samples().size() / channels;
    const std::size_t first = buffer.names.size() * PieceFrames(clip);
    const std::size_t count = std::min(PieceFrames(clip), frames - first);
    ALuint name = 0;
    // Clears any older error, so the check below tells only of this call.
    alGetError();
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return false;
    alBufferData(name, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.Samples().data() + first * channels,
                 static_cast<ALsizei>(count * channels * sizeof(clip.Samples()[0])), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        return false;
    }
    buffer.names.push_back(name);
    return true;
}

// Queues, in playing order, the pieces that are uploaded but not yet on this source, stopping at
// the first that is missing; streaming then stays true and Refill tries again.
void OpenAlBackend::QueueArrived(Playing& p, const Buffer& buffer)
{
    // A loop wants every piece, from where it began round to it again; a sound
    // played once only the pieces from where it began.
    const std::size_t wanted = p.loop ? buffer.pieces : buffer.pieces - p.firstPiece;
    while (p.queued < wanted) {
        // A loop of 5 pieces starting from piece 3 queues 3, 4, 0, 1, 2.
        const std::size_t piece = (p.firstPiece + p.queued) % buffer.pieces;
        if (piece >= buffer.names.size())
            return;
        ALuint name = buffer.names[piece];
        alSourceQueueBuffers(p.source, 1, &name);
        ++p.queued;
    }
    p.streaming = false;
    // Looping repeats the whole queue, so it is set only once every piece is there; earlier it
    // would repeat just the part that had arrived.
    if (p.loop)
        alSourcei(p.source, AL_LOOPING, AL_TRUE);
}

AudioBackend::Voice OpenAlBackend::Start(const AudioClip& clip, bool loop, float gain)
{
    if (fallback)
        return fallback->Start(clip, loop, gain);
    const Buffer* buffer = BufferFor(clip);
    if (!buffer)
        return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0; // every source of the device is in use: this sound is dropped
    Playing playing{nextVoice++, source, RefBase(&clip), loop};
    // Voice 0 means that nothing was started, so the counter skips it when it wraps.
    if (nextVoice == 0)
        nextVoice = 1;
    // A one-piece clip is attached directly. Longer ones must use the queue, as OpenAL does not
    // let buffers be queued on a source that has one attached this way.
    if (buffer->pieces == 1) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->names[0]));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    } else {
        playing.streaming = true;
        QueueArrived(playing, *buffer);
    }
    alSourcef(source, AL_GAIN, gain);
    alSourcePlay(source);
    voices.push_back(playing);
    return playing.voice;
}

// Leaves source at 0, which makes a second call do nothing and marks the voice for the erase that
// follows in Stop and Update.
void OpenAlBackend::Release(Playing& p)
{
    if (!p.source)
        return;
    alSourceStop(p.source);
    // Detaches the buffers, so that they can be deleted later.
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
        // Without this, Update would release a source that had merely run out of uploaded pieces.
        if (p.streaming)
            return true; // still filling, or waiting for its next piece after running dry
        ALint state = AL_STOPPED;
        alGetSourcei(p.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_INITIAL;
    }
    return false;
}

void OpenAlBackend::Refill(Playing& p)
{
    const auto* clip = static_cast<const AudioClip*>(p.clip.GetTracked());
    const Buffer* buffer = nullptr;
    for (const Buffer& b : buffers)
        if (clip && b.clip == p.clip && b.samples == clip->Samples().data())
            buffer = &b;
    // The clip is gone or was decoded again, so no more pieces will come: the voice ends with what
    // is already queued.
    if (!buffer) {
        p.streaming = false;
        return;
    }
    // Starts as playing, so a failed query is not taken for a dry queue.
    ALint state = AL_PLAYING;
    alGetSourcei(p.source, AL_SOURCE_STATE, &state);
    const bool ranDry = state == AL_STOPPED;
    if (ranDry) {
        // Every piece on the queue has played: go on from the next one.
        std::vector<ALuint> played(p.queued);
        alSourceUnqueueBuffers(p.source, static_cast<ALsizei>(played.size()), played.data());
        // A loop of 5 pieces that ran dry after pieces 0 and 1 goes on from 2. If nothing new has
        // arrived by the next frame, queued is 0 and firstPiece stays put.
        p.firstPiece = (p.firstPiece + p.queued) % buffer->pieces;
        p.queued = 0;
    }
    QueueArrived(p, *buffer);
    // A stopped source does not resume by itself when buffers are queued.
    if (ranDry && p.queued > 0)
        alSourcePlay(p.source);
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
    // One more piece a frame for each clip still going up.
    for (Buffer& b : buffers) {
        const auto* clip = static_cast<const AudioClip*>(b.clip.GetTracked());
        if (!b.IsWhole() && clip && clip->Samples().data() == b.samples && !UploadPiece(b, *clip))
            b.pieces = b.names.size(); // the device refused more: the clip plays as far as it went up
    }
    // Refilling comes after the uploads, so a new piece is heard this frame, and before the sweep,
    // which looks at streaming and the source's state.
    for (Playing& p : voices)
        if (p.streaming)
            Refill(p);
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
        // Compares clips, not samples, so old buffers also wait for voices playing the newer
        // decode.
        for (const Playing& p : voices)
            if (p.clip == b.clip)
                return false;
        alDeleteBuffers(static_cast<ALsizei>(b.names.size()), b.names.data());
        return true;
    };
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(), unused), buffers.end());
}

} // namespace pandal

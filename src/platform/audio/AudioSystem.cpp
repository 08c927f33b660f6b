/*
 * Starts and stops voices on the backend for audio sources and gets their clips ready. Play either
 * starts a voice at once or, when the clip's file is still to come or is being decoded in blocks,
 * parks the source in `waiting`. Render spends a little of each frame on the oldest decode,
 * retries the parked sources when one ends, then drops finished voices from `playing` and sends
 * changed gains. BeginFrame must run before Render, because the decode budget counts from the time
 * it stores.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/FileBytes.h"
#include "platform/JsonQuote.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"

namespace pandal {

PANDAL_ENGINE_SYSTEM(AudioSystem, 40);

namespace {
// Clips name files inside the content's audio folder, never outside it.
bool UsableName(const std::string& file)
{
    return !file.empty() && file.find("..") == std::string::npos && file.front() != '/';
}
} // namespace

// A clip's samples coming a block at a time.
struct AudioSystem::Decoding {
    Ref<AudioClip> clip;
    std::string path;
    std::vector<std::uint8_t> bytes;
    DecodedAudio decoded;
    // Reads from `bytes`, so it is declared after them and destroyed first.
    std::unique_ptr<OggStreamDecoder> stream;
};

AudioSystem::AudioSystem(Engine& owner) : engine(owner), backend(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() { StopAll(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> next)
{
    if (!next)
        return;
    // Loops (the music) go on on the new backend, from their start; one-shot effects end here.
    std::vector<Ref<AudioSource>> loops;
    for (const Ref<AudioSource>& ref : playing)
        if (AudioSource* source = ref.Get(); source && source->loop)
            loops.push_back(ref);
    // StopAll empties `waiting`, so the list is copied out first and put back afterwards.
    std::vector<Ref<AudioSource>> held = waiting;
    StopAll();
    backend = std::move(next);
    // Before the loops: a loop whose clip the new backend must decode first joins this list.
    waiting = std::move(held);
    for (const Ref<AudioSource>& ref : loops)
        if (AudioSource* source = ref.Get())
            Play(*source);
    StartWaiting();
}

void AudioSystem::SetContentComing(bool coming)
{
    contentComing = coming;
    if (!coming)
        StartWaiting();
}

// True means the caller must park the source; false means go on to Prepare, which decodes in one
// go or reports the refusal.
bool AudioSystem::MustWait(AudioClip& clip)
{
    const bool needsSamples = backend->NeedsSamples();
    if (clip.GetState() == AudioClip::State::Decoded || clip.GetState() == AudioClip::State::Refused ||
        (clip.GetState() == AudioClip::State::Described && !needsSamples) || !UsableName(clip.file))
        return false;
    for (const auto& d : decodings)
        if (d->clip.Get() == &clip)
            return true;
    const std::string found = engine.FindContentFile("audio/" + clip.file);
    // A missing file is worth waiting for only while content is still arriving; otherwise Prepare
    // refuses it by name.
    if (found.empty())
        return contentComing;
    if (decodeBudget <= 0.0 || !needsSamples)
        return false;
    // A short clip is decoded at once by Prepare: its file is not read here first.
    std::error_code sizeUnknown;
    if (std::filesystem::file_size(found, sizeUnknown) <= std::max<std::size_t>(sliceAbove, 4) && !sizeUnknown)
        return false;
    auto decoding = std::make_unique<Decoding>();
    // The size is checked again on the bytes read, as file_size may have failed; the floor of 4
    // also keeps the four-byte compare inside the buffer.
    if (!ReadFileBytes(found, decoding->bytes) || decoding->bytes.size() <= std::max<std::size_t>(sliceAbove, 4) ||
        std::memcmp(decoding->bytes.data(), "OggS", 4) != 0)
        return false; // decoded at once, or refused, by Prepare
    decoding->stream = std::make_unique<OggStreamDecoder>(decoding->bytes.data(), decoding->bytes.size());
    std::string why;
    if (!decoding->stream->Open(decoding->decoded, why, true)) {
        // Prepare then finds the clip refused and returns without a second log line.
        clip.Refuse(found, why);
        Log::Write(found + ": " + why);
        return false;
    }
    decoding->clip = &clip;
    decoding->path = found;
    decodings.push_back(std::move(decoding));
    return true;
}

void AudioSystem::DecodeSome()
{
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    // A frame already this long (its game work, or a slow phone) decodes nothing
    // more, but the decode never stands still two frames running.
    constexpr double kFrameFull = 8.0;
    const Clock::time_point until = frameStart + std::chrono::duration_cast<Clock::duration>(Ms(decodeBudget));
    // With a budget of 2 ms, a frame that gets here after 5 ms decodes one block and stops; after
    // 9 ms it decodes none, unless the call before was skipped already.
    const bool full = Ms(Clock::now() - frameStart).count() >= std::max(kFrameFull, decodeBudget);
    if (full && !skippedFullFrame) {
        skippedFullFrame = true;
        return;
    }
    skippedFullFrame = false;
    // At least one block while the frame has time, however short the budget.
    while (!decodings.empty()) {
        Decoding& d = *decodings.front();
        std::string why;
        // A clip whose reference has gone ends its decode here; the result is dropped and the
        // entry erased like a finished one.
        const bool more = d.clip.Get() && d.stream->Next(d.decoded, why);
        if (!more) {
            if (AudioClip* clip = d.clip.Get()) {
                if (why.empty()) {
                    clip->TakeDecoded(std::move(d.decoded));
                } else {
                    clip->Refuse(d.path, why);
                    Log::Write(d.path + ": " + why);
                }
            }
            decodings.erase(decodings.begin());
            // `d` is gone after the erase. Playing again may also add to `decodings`, so the loop
            // looks up the front anew each round.
            StartWaiting();
        }
        if (Clock::now() >= until)
            break;
    }
}

void AudioSystem::StartWaiting()
{
    // Play may put a source back into `waiting`, so the walk is over a list of its own. Hidden or
    // disabled sources are dropped rather than kept.
    std::vector<Ref<AudioSource>> again;
    again.swap(waiting);
    for (const Ref<AudioSource>& ref : again)
        if (AudioSource* source = ref.Get(); source && source->IsActiveAndEnabled())
            Play(*source);
}

std::string AudioSystem::PathOf(const AudioClip& clip) const
{
    std::string relative = "audio/" + clip.file;
    std::string found = engine.FindContentFile(relative);
    if (!found.empty())
        return found;
    // Named as it would have been found, for the refusal line.
    return (std::filesystem::path(engine.ContentDir()) / relative).string();
}

bool AudioSystem::Prepare(AudioClip& clip)
{
    bool needsSamples = backend->NeedsSamples();
    if (clip.GetState() == AudioClip::State::Decoded ||
        (clip.GetState() == AudioClip::State::Described && !needsSamples))
        return true;
    if (clip.GetState() == AudioClip::State::Refused)
        return false;
    std::string error;
    if (!UsableName(clip.file)) {
        clip.Refuse("AudioClip " + QuoteText(clip.id), "file is not a name under audio/");
        Log::Write(clip.RefusedFile() + ": " + clip.RefusalReason());
        return false;
    }
    if (clip.Load(PathOf(clip), needsSamples, error))
        return true;
    Log::Write(error);
    return false;
}

void AudioSystem::Play(AudioSource& source)
{
    if (source.voice != 0)
        Stop(source);
    AudioClip* clip = source.clip.Get();
    if (!clip) {
        source.LogFieldFault("clip");
        return;
    }
    if (MustWait(*clip)) {
        // A source played twice while waiting is listed once, so it starts one voice.
        Ref<AudioSource> ref(&source);
        if (std::find(waiting.begin(), waiting.end(), ref) == waiting.end())
            waiting.push_back(ref);
        return;
    }
    if (!Prepare(*clip))
        return;
    float gain = source.EffectiveGain();
    source.voice = backend->Start(*clip, source.loop, gain);
    source.sentGain = gain;
    if (source.voice != 0)
        playing.emplace_back(&source);
}

void AudioSystem::Stop(AudioSource& source)
{
    // Done before the voice check: a waiting source has no voice yet, and would otherwise start
    // once its clip is ready.
    Ref<AudioSource> waits(&source);
    waiting.erase(std::remove(waiting.begin(), waiting.end(), waits), waiting.end());
    if (source.voice == 0)
        return;
    backend->Stop(source.voice);
    source.voice = 0;
    Ref<AudioSource> ref(&source);
    playing.erase(std::remove(playing.begin(), playing.end(), ref), playing.end());
}

void AudioSystem::BeginFrame(Engine&) { frameStart = std::chrono::steady_clock::now(); }

void AudioSystem::Render(Engine& owner)
{
    // Runs before the walk below, so a source started by a finished decode is looked at in the
    // same frame.
    if (!decodings.empty() && !owner.LoadDueThisFrame())
        DecodeSome();
    // Entries still playing slide down over dropped ones: if the second of three has ended, the
    // third moves to index 1 and the list shrinks to 2.
    size_t kept = 0;
    for (size_t i = 0; i < playing.size(); ++i) {
        AudioSource* source = playing[i].Get();
        if (!source || source->voice == 0)
            continue;
        if (!backend->IsPlaying(source->voice)) {
            backend->Stop(source->voice);
            source->voice = 0;
            continue;
        }
        float gain = source->EffectiveGain();
        // EffectiveGain never returns NaN, which would differ from itself and be sent every frame.
        if (gain != source->sentGain) {
            backend->SetGain(source->voice, gain);
            source->sentGain = gain;
        }
        playing[kept++] = playing[i];
    }
    playing.resize(kept);
    backend->Update();
}

void AudioSystem::SceneUnloading(Engine&) { StopAll(); }

void AudioSystem::StopAll()
{
    // Running decodes are left alone, so their clips still become ready for a later Play.
    waiting.clear();
    for (const Ref<AudioSource>& ref : playing) {
        if (AudioSource* source = ref.Get()) {
            backend->Stop(source->voice);
            source->voice = 0;
        }
    }
    playing.clear();
}

void AudioSystem::CheckClips(std::vector<LoadError>& errors)
{
    for (const auto& asset : engine.Assets().All()) {
        if (!asset->IsA(AudioClip::StaticType()))
            continue;
        auto& clip = static_cast<AudioClip&>(*asset);
        std::string error;
        // The Load below reads only format and length, so a backend that needs samples still has
        // them decoded at play time. A clip refused earlier is reported again, as Load repeats its
        // stored reason.
        if (!UsableName(clip.file))
            errors.push_back({clip.sourceFile, clip.sourcePath + ".file",
                              "AudioClip @" + clip.id + ": " + QuoteText(clip.file) + " is not a name under audio/"});
        else if (!clip.IsUsable() && !clip.Load(PathOf(clip), false, error))
            errors.push_back({clip.RefusedFile(), "", clip.RefusalReason()});
    }
}

} // namespace pandal

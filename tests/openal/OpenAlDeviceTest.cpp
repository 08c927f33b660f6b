// The OpenAL backend on OpenAL Soft's "null" output: a real device that mixes
// into nothing, so sources, buffers and gains are the library's own.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <AL/al.h>
#include <gtest/gtest.h>

#include "openal/OpenAlBackend.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace pandal {
namespace {

// Runs during static initialisation, so the variable is in place before a test body opens a
// device. The comma expression exists to give the setenv call a value to initialise from.
[[maybe_unused]] const bool nullDriver = (setenv("ALSOFT_DRIVERS", "null", 1), true);

// Loads the shared audio content into a fresh engine and hands it a real backend, keeping a raw
// pointer so that tests can look up the AL source behind a voice.
class OpenAlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is static and outlives each test. Tests here compare all of its lines, so
        // leftovers from an earlier test would fail them.
        Log::SetEcho(false);
        Log::Clear();
        std::vector<LoadError> errors;
        ASSERT_TRUE(engine.LoadContent("tests/platform/audio/content", errors));
        engine.NewEmptyScene();
        auto made = std::make_unique<OpenAlBackend>();
        // Taken before the move below gives ownership to the audio system. The pointer is for
        // looking only and must not be deleted here.
        backend = made.get();
        ASSERT_TRUE(backend->HasDevice());
        engine.GetSystem<AudioSystem>()->SetBackend(std::move(made));
    }
    // The one name serves as both the new object's name and the id of the clip asset.
    AudioSource& MakeSource(const char* clip)
    {
        auto* source = engine.CurrentScene()->CreateObject(clip).AddComponent<AudioSource>();
        source->clip = engine.Assets().Find<AudioClip>(clip);
        return *source;
    }
    float SourceGain(const AudioSource& source) const
    {
        // AL gains are never negative, so a query that writes nothing cannot pass for a real gain.
        float gain = -1.0f;
        alGetSourcef(backend->SourceOf(source.Voice()), AL_GAIN, &gain);
        return gain;
    }

    Engine engine;
    OpenAlBackend* backend = nullptr;
};

TEST_F(OpenAlDeviceTest, PlaysDecodedClipsWithTheirGainUntilStopped)
{
    for (const char* clip : {"tone", "tone-ogg", "stereo16"}) {
        SCOPED_TRACE(clip);
        AudioSource& source = MakeSource(clip);
        // Looping keeps a short clip from running out before the checks and the explicit Stop.
        source.loop = true;
        source.output = engine.Assets().Find<AudioMixerGroup>("music");
        source.Play();
        EXPECT_EQ(source.clip->GetState(), AudioClip::State::Decoded) << "a device needs the samples";
        EXPECT_TRUE(source.IsPlaying());
        ASSERT_NE(backend->SourceOf(source.Voice()), 0u);
        EXPECT_FLOAT_EQ(SourceGain(source), 1.0f);

        // Decibels become a linear factor: 10^(-20/20) = 0.1. The change is expected at the source
        // after one engine step.
        engine.Assets().Find<AudioMixer>("music-mixer")->SetFloat("volume", -20.0f);
        engine.Step(0.02f);
        EXPECT_NEAR(SourceGain(source), 0.1f, 1e-5);
        // The mixer is shared by all passes of the loop, and the next clip expects a gain of 1
        // straight after Play.
        engine.Assets().Find<AudioMixer>("music-mixer")->SetFloat("volume", 0.0f);

        // Read before Stop, while the voice still leads to its AL source; the raw name is then
        // used to check that the source is gone.
        unsigned al = backend->SourceOf(source.Voice());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FALSE(alIsSource(al)) << "the AL source is given back";
    }
    EXPECT_TRUE(Log::Lines().empty());
}

// Two and a half seconds of mono at 8 kHz: three pieces, the last one short.
std::vector<std::uint8_t> LongWav()
{
    // 20000 samples of two bytes each; at 8000 samples a second that is 2.5 seconds.
    const std::uint32_t bytes = 20000 * 2;
    // Appends the low n bytes of v, lowest first, as WAV fields are stored: 8000 (0x1F40) in four
    // bytes becomes 40 1F 00 00.
    auto le = [](std::vector<std::uint8_t>& out, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    le(wav, 36 + bytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // A 16-byte format chunk: PCM, one channel, 8000 Hz, 16000 bytes a second, 2 bytes a frame, 16
    // bits a sample.
    for (auto [v, n] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {8000u, 4}, {16000u, 4}, {2u, 2}, {16u, 2}})
        le(wav, v, n);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    le(wav, bytes, 4);
    // A sawtooth that repeats every 40 samples and peaks at 39 * 600 = 23400, inside the signed
    // 16-bit range.
    for (std::uint32_t i = 0; i < bytes / 2; ++i)
        le(wav, (i % 40) * 600, 2);
    return wav;
}

TEST_F(OpenAlDeviceTest, LongClipsGoUpAPieceAFrameAndLoopWhole)
{
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looped" : "once");
        auto clip = std::make_unique<AudioClip>();
        clip->id = loop ? "song" : "speech";
        std::string error;
        ASSERT_TRUE(clip->LoadBytes(LongWav(), "song.wav", true, error)) << error;
        auto* song = static_cast<AudioClip*>(engine.Assets().Add(std::move(clip)));
        auto* source = engine.CurrentScene()->CreateObject("Song").AddComponent<AudioSource>();
        source->clip = song;
        source->loop = loop;
        source->output = engine.Assets().Find<AudioMixerGroup>("music");
        source->Play();
        const unsigned al = backend->SourceOf(source->Voice());
        ASSERT_NE(al, 0u);
        // Asks OpenAL itself, with -1 standing for a query that wrote nothing.
        auto queued = [&] {
            ALint n = -1;
            alGetSourcei(al, AL_BUFFERS_QUEUED, &n);
            return n;
        };
        auto looping = [&] {
            ALint on = -1;
            alGetSourcei(al, AL_LOOPING, &on);
            return on == AL_TRUE;
        };
        // Play queues the first piece at once, and each engine step then adds at most one more.
        EXPECT_EQ(queued(), 1);
        EXPECT_FALSE(looping()) << "a queue loops only once it holds the whole clip";
        engine.Assets().Find<AudioMixer>("music-mixer")->SetFloat("volume", -20.0f);
        engine.Step(0.02f);
        EXPECT_EQ(queued(), 2);
        EXPECT_FALSE(looping());
        EXPECT_NEAR(SourceGain(*source), 0.1f, 1e-5) << "the mixer reaches a queue still filling";
        // The first of these two steps brings the last piece; the second shows that the count
        // stays at three.
        engine.Step(0.02f);
        engine.Step(0.02f);
        EXPECT_EQ(queued(), 3);
        EXPECT_EQ(looping(), loop);
        EXPECT_TRUE(source->IsPlaying());
        // Back to full volume, so that the next pass starts from the same mixer state.
        engine.Assets().Find<AudioMixer>("music-mixer")->SetFloat("volume", 0.0f);
        source->Stop();
        EXPECT_FALSE(alIsSource(al));
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(OpenAlDeviceTest, OnlyMonoAndStereoPlay)
{
    auto clip = std::make_unique<AudioClip>();
    clip->id = "quad";
    // One frame of four 8-bit channels at 8000 Hz (0x1F40), 32000 bytes a second (0x7D00). The
    // bytes of 128 are silence in unsigned 8-bit PCM.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16, 0, 0, 0, 1, 0, 4, 0, 0x40, 0x1F, 0, 0, 0, 0x7D, 0, 0, 4, 0, 8, 0,
                                     'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 128, 128, 128};
    std::string error;
    ASSERT_TRUE(clip->LoadBytes(wav, "quad.wav", true, error)) << error;
    auto* quad = static_cast<AudioClip*>(engine.Assets().Add(std::move(clip)));
    auto* source = engine.CurrentScene()->CreateObject("Quad").AddComponent<AudioSource>();
    source->clip = quad;
    source->Play();
    // The clip loads without error; it is Play that turns it down, with one log line instead of a
    // failure.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Sound: AudioClip 'quad' has 4 channels; only mono and stereo play"}));
}

} // namespace
} // namespace pandal

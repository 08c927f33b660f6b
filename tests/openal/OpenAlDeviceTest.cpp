// The OpenAL backend on OpenAL Soft's "null" output: a real device that mixes
// into nothing, so sources, buffers and gains are the library's own.
#include <cstdlib>
#include <memory>
#include <string>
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

// Runs during static initialisation, before main and so before a test opens a device. OpenAL Soft
// reads this variable when it picks its output, and the 1 overwrites a value set outside. The
// comma expression only gives the variable something to hold.
[[maybe_unused]] const bool nullDriver = (setenv("ALSOFT_DRIVERS", "null", 1), true);

class OpenAlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        std::vector<LoadError> errors;
        ASSERT_TRUE(engine.LoadContent("tests/platform/audio/content", errors));
        engine.NewEmptyScene();
        auto made = std::make_unique<OpenAlBackend>();
        // The plain pointer is taken before ownership moves to the audio system below; the tests
        // use it to look up AL sources.
        backend = made.get();
        // Without a device the tests would have no AL sources to check, so setup stops here.
        ASSERT_TRUE(backend->HasDevice());
        engine.GetSystem<AudioSystem>()->SetBackend(std::move(made));
    }
    AudioSource& MakeSource(const char* clip)
    {
        // The clip's asset id doubles as the name of the object that plays it.
        auto* source = engine.CurrentScene()->CreateObject(clip).AddComponent<AudioSource>();
        source->clip = engine.Assets().Find<AudioClip>(clip);
        return *source;
    }
    float SourceGain(const AudioSource& source) const
    {
        // A failed AL query leaves the variable as it was, and -1 is not a gain a source can have,
        // so a failure cannot pass for a real reading.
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
        // Looping keeps the clip from ending by itself, so only Stop can end it.
        source.loop = true;
        source.output = engine.Assets().Find<AudioMixerGroup>("music");
        source.Play();
        EXPECT_EQ(source.clip->GetState(), AudioClip::State::Decoded) << "a device needs the samples";
        EXPECT_TRUE(source.IsPlaying());
        ASSERT_NE(backend->SourceOf(source.Voice()), 0u);
        EXPECT_FLOAT_EQ(SourceGain(source), 1.0f);

        // The mixer's volume is in decibels: -20 dB is 10^(-20/20) = 0.1. The engine is stepped
        // before the gain is read, so the change has to reach a source that is already playing.
        engine.Assets().Find<AudioMixer>("music-mixer")->SetFloat("volume", -20.0f);
        engine.Step(0.02f);
        EXPECT_NEAR(SourceGain(source), 0.1f, 1e-5);
        // The mixer is shared by all the clips in the loop, and the next one expects to start at
        // gain 1.
        engine.Assets().Find<AudioMixer>("music-mixer")->SetFloat("volume", 0.0f);

        // Read while the voice is still playing, so that there is a name to ask AL about after
        // Stop.
        unsigned al = backend->SourceOf(source.Voice());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FALSE(alIsSource(al)) << "the AL source is given back";
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(OpenAlDeviceTest, OnlyMonoAndStereoPlay)
{
    auto clip = std::make_unique<AudioClip>();
    clip->id = "quad";
    // A small WAV file held in memory. It loads without error although it has four channels; the
    // refusal comes only at Play.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16, 0, 0, 0, 1, 0, 4, 0, 0x40, 0x1F, 0, 0, 0, 0x7D, 0, 0, 4, 0, 8, 0,
                                     'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 128, 128, 128};
    std::string error;
    ASSERT_TRUE(clip->LoadBytes(wav, "quad.wav", true, error)) << error;
    // The asset database takes ownership, and the pointer it returns is used from here on.
    auto* quad = static_cast<AudioClip*>(engine.Assets().Add(std::move(clip)));
    auto* source = engine.CurrentScene()->CreateObject("Quad").AddComponent<AudioSource>();
    source->clip = quad;
    source->Play();
    // An unsupported clip leaves the source stopped and one line in the log, with no exception.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Sound: AudioClip 'quad' has 4 channels; only mono and stereo play"}));
}

} // namespace
} // namespace pandal

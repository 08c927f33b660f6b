// Sources in a running engine on the null backend: how long they play, how
// mixers set their gain, and what happens with clips that cannot be read.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"

namespace pandal {
namespace {

// The path is relative, so the test program has to be started from the folder that holds tests/.
const char* const contentDir = "tests/platform/audio/content";

// Gives each test its own engine with the content loaded and an empty scene to build sources in.
// scene and backend are plain pointers that SetUp looks up once; a test that installs another
// backend has to keep its own pointer to it.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        std::vector<LoadError> errors;
        ASSERT_TRUE(engine.LoadContent(contentDir, errors)) << (errors.empty() ? "" : errors[0].ToString());
        scene = &engine.NewEmptyScene();
        // GainOf is asked of the null backend itself, hence the cast. If it fails, the ASSERT ends
        // set-up and gtest skips the test body, so the tests need no null check.
        backend = dynamic_cast<NullAudioBackend*>(&engine.GetSystem<AudioSystem>()->Backend());
        ASSERT_NE(backend, nullptr);
    }

    // Builds an object carrying one source, with clip and output looked up by asset id. A null
    // clip or group leaves that field unset; the caller sets loop, volume and the rest before
    // Play.
    AudioSource& MakeSource(const std::string& name, const char* clip, const char* group = nullptr)
    {
        SceneObject& object = scene->CreateObject(name);
        auto* source = object.AddComponent<AudioSource>();
        if (clip)
            source->clip = engine.Assets().Find<AudioClip>(clip);
        if (group)
            source->output = engine.Assets().Find<AudioMixerGroup>(group);
        return *source;
    }
    AudioMixer& Mixer(const char* id) { return *engine.Assets().Find<AudioMixer>(id); }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            engine.Step(seconds);
    }

    Engine engine;
    Scene* scene = nullptr;
    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOfGameTime)
{
    // Each flag is read before its frame is stepped, so the 0.5 s clip gives five trues, at 0.0,
    // 0.1, 0.2, 0.3 and 0.4 s. The sixth read comes at 0.5 s and is false.
    const struct {
        const char* clip;
        std::vector<bool> playing; // before each 0.1 s frame
    } cases[] = {
        {"tone", {true, true, true, true, true, false, false}}, // 0.5 s WAV
        {"tone-ogg", {true, true, false, false}},                 // 0.2 s OGG
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        AudioSource& source = MakeSource(c.clip, c.clip);
        source.Play();
        std::vector<bool> playing;
        for (size_t frame = 0; frame < c.playing.size(); ++frame) {
            playing.push_back(source.IsPlaying());
            Frames(1);
        }
        EXPECT_EQ(playing, c.playing);
        EXPECT_EQ(source.Voice(), 0u) << "the system forgets ended voices";
    }

    AudioSource& looped = MakeSource("Looped", "tone");
    looped.loop = true;
    looped.Play();
    Frames(20);
    EXPECT_TRUE(looped.IsPlaying());

    AudioSource& once = MakeSource("Once", "tone");
    // Game time, not wall time: at half speed the same clip lasts ten frames.
    Time::SetTimeScale(0.5f);
    once.Play();
    // Nine frames come to 0.45 s of the clip's 0.5 s; the tenth ends it.
    Frames(9);
    EXPECT_TRUE(once.IsPlaying());
    Frames(1);
    EXPECT_FALSE(once.IsPlaying());
    // The time scale is static and would carry over into later tests of the same process. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when they
    // fail.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PlayRestartsStopAndHidingEnd)
{
    AudioSource& source = MakeSource("Radio", "tone");
    source.Play();
    Frames(4);
    source.Play(); // from the beginning again
    // These frames bring the total since the first Play to 0.8 s, past the clip's end. It still
    // plays because the restart put it back to 0, so it stands at 0.4 s.
    Frames(4);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // Looping rules out that the clip simply ran out, so hiding must be what ends it. playOnAwake
    // is turned on before Show, which then starts the source by itself.
    source.loop = true;
    source.Play();
    source.Owner().Hide();
    EXPECT_FALSE(source.IsPlaying());
    source.playOnAwake = true;
    source.Owner().Show();
    EXPECT_TRUE(source.IsPlaying());

    source.Owner().Hide();
    Log::Clear();
    source.Play();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"AudioSource on Radio: hidden or disabled, not played"}));
}

// The web installs its sound device after the first frame: the music that
// began on the silent backend goes on on the new one; an effect ends.
TEST_F(AudioSourceTest, ANewBackendTakesOverTheLoops)
{
    AudioSource& music = MakeSource("Music", "tone");
    AudioSource& effect = MakeSource("Tap", "tone-ogg");
    music.loop = true;
    music.Play();
    effect.Play();
    // One frame leaves the 0.2 s effect with 0.1 s to go, so it is the change of backend that ends
    // it and not its length.
    Frames(1);
    auto next = std::make_unique<NullAudioBackend>();
    const NullAudioBackend* installed = next.get();
    engine.GetSystem<AudioSystem>()->SetBackend(std::move(next));
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(installed->IsPlaying(music.Voice())) << "on the new backend";
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(AudioSourceTest, MixerVolumeInDecibelsSetsTheGainOfItsSources)
{
    AudioSource& music = MakeSource("Music", "tone", "music");
    AudioSource& direct = MakeSource("Direct", "tone");
    music.loop = direct.loop = true;
    music.Play();
    direct.Play();
    const float nan = std::nanf("");
    // A value of d decibels scales the gain by 10^(d/20): -20 gives 0.8 * 0.1 = 0.08, and -6.0206
    // is a half, so master and music together give 0.8 * 0.5 * 0.5 = 0.2. The last row stays in
    // force for the checks after the loop, so its place matters.
    const struct {
        float volume, master, music, gain;
    } cases[] = {
        {0.8f, 0.0f, 0.0f, 0.8f},
        {0.8f, 0.0f, -20.0f, 0.08f},
        {0.8f, -6.0206f, -6.0206f, 0.2f},  // a parent group scales its children
        {0.8f, 0.0f, -80.0f, 0.0f},        // -80 dB is silence
        {0.8f, -100.0f, 0.0f, 0.0f},
        {0.8f, 0.0f, 6.0206f, 1.6f},
        {2.0f, 0.0f, 0.0f, 1.0f},          // a source's volume stops at 1
        {nan, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, nan, 0.0f},
        {1.0f, 0.0f, 60.0f, 10.0f},        // and a mixer's boost at +20 dB
        {0.8f, 0.0f, 6.0206f, 1.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + " volume, " + std::to_string(c.master) + " dB master, " +
                     std::to_string(c.music) + " dB music");
        music.volume = c.volume;
        ASSERT_TRUE(Mixer("master-mixer").SetFloat("volume", c.master));
        ASSERT_TRUE(Mixer("music-mixer").SetFloat("volume", c.music));
        Frames(1);
        EXPECT_NEAR(backend->GainOf(music.Voice()), c.gain, 1e-4);
        EXPECT_FLOAT_EQ(backend->GainOf(direct.Voice()), 1.0f);
    }
    float value = 0.0f;
    EXPECT_TRUE(Mixer("music-mixer").GetFloat("volume", value));
    EXPECT_FLOAT_EQ(value, 6.0206f);
    // The other exposed parameter is not the volume.
    ASSERT_TRUE(Mixer("music-mixer").SetFloat("reverb", -80.0f));
    // Had reverb been taken for the volume, -80 dB would bring the gain to 0; it stays at the 1.6
    // of the last row.
    Frames(1);
    EXPECT_NEAR(backend->GainOf(music.Voice()), 1.6f, 1e-4);
}

TEST_F(AudioSourceTest, UnknownMixerParameterChangesNothing)
{
    EXPECT_FALSE(Mixer("music-mixer").SetFloat("Volume", -80.0f));
    float value = 1.0f;
    EXPECT_FALSE(Mixer("music-mixer").GetFloat("Volume", value));
    // value starts at 1, so reading 0 shows both that the parameter was really read and that the
    // refused SetFloat left it alone.
    EXPECT_TRUE(Mixer("music-mixer").GetFloat("volume", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"AudioMixer 'music-mixer': no exposed parameter 'Volume'"}));
}

TEST_F(AudioSourceTest, BadClipsAreRefusedOnceWithTheFileNamed)
{
    const std::string dir = std::string(contentDir) + "/audio/";
    const struct {
        const char* clip;
        std::string line;
    } cases[] = {
        {"bad-ogg", dir + "bad.ogg: not a readable Ogg Vorbis stream"},
        {"truncated", dir + "truncated.wav: chunk 'data' runs past the end of the file"},
        {"missing", dir + "missing.wav: cannot open the sound file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        Log::Clear();
        AudioSource& source = MakeSource(c.clip, c.clip);
        source.Play();
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
        ASSERT_EQ(Log::Lines().size(), 1u) << "refused once, not at every play";
        // rfind from position 0 can match only at the start, so the line must begin with this text
        // but may go on with more detail.
        EXPECT_EQ(Log::Lines()[0].rfind(c.line, 0), 0u) << Log::Lines()[0];
    }

    Log::Clear();
    MakeSource("Silent", nullptr).Play();
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"AudioSource on Silent: clip is not set"}));

    std::vector<LoadError> errors;
    // The three files are listed even though the plays above already refused them, and comparing
    // whole vectors demands one entry each, in this order.
    engine.GetSystem<AudioSystem>()->CheckClips(errors);
    std::vector<std::string> files;
    for (const LoadError& e : errors)
        files.push_back(e.file);
    EXPECT_EQ(files, (std::vector<std::string>{dir + "bad.ogg", dir + "truncated.wav", dir + "missing.wav"}));
}

TEST_F(AudioSourceTest, ClipsAreReadOnFirstPlayAndOnlyDescribedWithoutADevice)
{
    AudioClip& clip = *engine.Assets().Find<AudioClip>("stereo16");
    EXPECT_EQ(clip.GetState(), AudioClip::State::NotLoaded);
    MakeSource("Pad", "stereo16").Play();
    EXPECT_EQ(clip.GetState(), AudioClip::State::Described);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_DOUBLE_EQ(clip.Length(), 0.25);
}

} // namespace
} // namespace pandal

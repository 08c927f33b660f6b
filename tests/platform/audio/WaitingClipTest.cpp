// Sources whose clip is not ready yet: a long clip decoded a block a frame, and
// a clip whose file is still coming (the web's later content). Either way the
// source waits, not playing, and starts once the clip is whole.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/ScratchFolder.h"

namespace pandal::test {
namespace {

namespace fs = std::filesystem;

// A device that needs samples and plays forever; it remembers what it started.
class SampleBackend final : public AudioBackend {
public:
    bool NeedsSamples() const override { return true; }
    Voice Start(const AudioClip& clip, bool, float) override
    {
        started.push_back(&clip);
        live.push_back(next);
        return next++;
    }
    void Stop(Voice voice) override { std::erase(live, voice); }
    void SetGain(Voice, float) override {}
    bool IsPlaying(Voice voice) const override { return std::find(live.begin(), live.end(), voice) != live.end(); }

    std::vector<const AudioClip*> started;

private:
    std::vector<Voice> live;
    Voice next = 1;
};

class WaitingClipTest : public ScratchContentTest {
protected:
    WaitingClipTest() : ScratchContentTest("pandal-waiting-clip-") {}
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        ScratchContentTest::SetUp();
        fs::create_directories(dir / "audio");
        Write("assets/sounds.json", R"({"assets": [{"id": "music", "type": "AudioClip", "file": "music.ogg"}]})");
        std::vector<LoadError> errors;
        ASSERT_TRUE(engine.LoadContent(dir.string(), errors)) << errors[0].ToString();
        engine.NewEmptyScene();
        auto made = std::make_unique<SampleBackend>();
        backend = made.get();
        Audio().SetBackend(std::move(made));
        source = engine.CurrentScene()->CreateObject("Music").AddComponent<AudioSource>();
        source->clip = engine.Assets().Find<AudioClip>("music");
        source->loop = true;
    }
    AudioSystem& Audio() { return *engine.GetSystem<AudioSystem>(); }
    // The shipped music: long enough for many blocks.
    static std::vector<std::uint8_t> Music()
    {
        std::ifstream in(std::string(PANDAL_CONTENT_DIR) + "/audio/calm.ogg", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void PutMusic(const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir / "audio" / "music.ogg", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Frames until the source plays; -1 when it does not within `most`.
    int FramesUntilPlaying(int most)
    {
        for (int frame = 1; frame <= most; ++frame) {
            engine.Step(0.02f);
            if (source->IsPlaying())
                return frame;
        }
        return -1;
    }

    Engine engine;
    SampleBackend* backend = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(WaitingClipTest, LongClipIsDecodedABlockAFrameAndPlaysWhole)
{
    const std::vector<std::uint8_t> bytes = Music();
    ASSERT_GT(bytes.size(), 4096u) << "over the threshold below";
    PutMusic(bytes);
    DecodedAudio atOnce;
    std::string why;
    ASSERT_TRUE(DecodeAudio(bytes.data(), bytes.size(), true, atOnce, why)) << why;

    Audio().SetDecodeBudget(1e-9, 4096); // one block a frame
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "waits for its clip";
    EXPECT_EQ(source->clip->GetState(), AudioClip::State::NotLoaded);
    const int frames = FramesUntilPlaying(100000);
    const auto blocks = static_cast<int>((atOnce.frames + OggStreamDecoder::blockFrames - 1) / OggStreamDecoder::blockFrames);
    EXPECT_GE(frames, blocks) << "a block a frame";
    ASSERT_EQ(source->clip->GetState(), AudioClip::State::Decoded);
    EXPECT_EQ(source->clip->Samples(), atOnce.samples) << "the same samples as decoded in one go";
    EXPECT_EQ(source->clip->Frames(), atOnce.frames);
    EXPECT_EQ(backend->started.size(), 1u);

    // Stopped while its clip is decoded, a source stays stopped; playing again starts it at once.
    source->Stop();
    source->clip->Unload();
    source->Play();
    source->Stop();
    EXPECT_EQ(FramesUntilPlaying(blocks + 2), -1);
    EXPECT_EQ(source->clip->GetState(), AudioClip::State::Decoded) << "the decode went on for the next play";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(WaitingClipTest, FrameThatEndsWithALoadLeavesTheDecodeToTheNext)
{
    PutMusic(Music());
    Audio().SetDecodeBudget(1e6, 4096); // the whole clip in a frame that decodes at all
    source->Play();
    engine.RestoreSaveAtEndOfFrame([](bool, const std::string&) {});
    engine.Step(0.02f);
    EXPECT_EQ(source->clip->GetState(), AudioClip::State::NotLoaded) << "the restore's frame decoded";
    EXPECT_EQ(FramesUntilPlaying(1), 1) << "the next frame decodes it and starts the music";
}

TEST_F(WaitingClipTest, ClipWhoseFileIsStillComingWaitsForItWithoutAFault)
{
    Audio().SetContentComing(true);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->clip->GetState(), AudioClip::State::NotLoaded) << "not refused while its file is coming";
    EXPECT_EQ(FramesUntilPlaying(3), -1);
    PutMusic(Music());
    EXPECT_EQ(FramesUntilPlaying(3), -1) << "starts when the front end says the content came";
    Audio().SetContentComing(false);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Log::Lines().empty());

    // A file that never comes is refused once the content is in, as without a front end's word.
    source->Stop();
    fs::remove(dir / "audio" / "music.ogg");
    source->clip->Unload();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->clip->GetState(), AudioClip::State::Refused);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("music.ogg: cannot open the sound file"), std::string::npos) << Log::Lines()[0];
}

} // namespace
} // namespace pandal::test

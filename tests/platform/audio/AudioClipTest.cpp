// Decoding sound files: the WAV layouts and the OGG the game ships, and the files it must refuse.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

namespace pandal {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the lowest byte first, as WAV numbers are stored: 8000, or 0x1F40, becomes 40 1F 00 00.
void Put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters without the terminator, which is why "fmt " carries its trailing
// space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe 8-bit mono PCM at 8000 Hz without any sound data, so a case sets just what
// it varies.
struct WavLayout {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 8;
    Bytes data;
    bool extraChunk = false; // an odd-sized chunk before "data", padded as the format says
};

// Writes the header, the format chunk, an optional extra chunk and the data chunk. The layout is
// not checked, which lets the refusal tests build files with no channels or an odd format.
Bytes MakeWav(const WavLayout& s)
{
    Bytes b;
    PutTag(b, "RIFF");
    // A placeholder for the size, filled in at the end when the total is known.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    // Bytes per second, for example 22050 * 2 * 16 / 8 = 88200. The next field is the bytes of one
    // frame, 4 for the same layout.
    Put32(b, s.rate * s.channels * s.bits / 8);
    Put16(b, static_cast<std::uint16_t>(s.channels * s.bits / 8));
    Put16(b, s.bits);
    if (s.extraChunk) {
        PutTag(b, "LIST");
        // The size says 3 but four bytes follow, since the pad byte is not counted. A reader that
        // forgets the pad looks for the next tag one byte too early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(s.data.size()));
    b.insert(b.end(), s.data.begin(), s.data.end());
    // The RIFF size leaves out its own tag and size field, 8 bytes: a file with 4 bytes of data is
    // 48 long and stores 40.
    std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

// What a file must decode to. Samples are interleaved, so their number is frames times channels.
struct GoodCase {
    const char* name;
    Bytes file;
    int rate, channels;
    std::int64_t frames;
    std::vector<std::int16_t> samples;
};

Bytes Wav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, Bytes data, bool extraChunk = false)
{
    WavLayout layout;
    layout.channels = channels;
    layout.rate = rate;
    layout.bits = bits;
    layout.data = std::move(data);
    layout.extraChunk = extraChunk;
    return MakeWav(layout);
}

TEST(AudioClipDecode, WavLayouts)
{
    std::vector<GoodCase> cases;
    // 8-bit samples are unsigned around 128 and widen as (v - 128) * 256: 0 gives -32768, 255
    // gives 32512 and 64 gives -16384.
    cases.push_back({"8-bit mono", Wav(1, 8000, 8, {0, 128, 255, 64}), 8000, 1, 4, {-32768, 0, 32512, -16384}});
    cases.push_back({"16-bit stereo", Wav(2, 22050, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}), 22050, 2,
                     2, {1, -1, -32768, 32767}});
    cases.push_back({"padded chunk before data", Wav(1, 11025, 8, {128, 129}, true), 11025, 1, 2, {0, 256}});
    // A 16-bit stereo frame takes 4 bytes, so 5 bytes hold one frame and the odd byte left over is
    // ignored.
    cases.push_back({"torn last frame dropped", Wav(2, 8000, 16, {1, 0, 2, 0, 3}), 8000, 2, 1, {1, 2}});
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(clip.LoadBytes(c.file, "x.wav", true, error)) << error;
        EXPECT_EQ(clip.GetState(), AudioClip::State::Decoded);
        EXPECT_EQ(clip.SampleRate(), c.rate);
        EXPECT_EQ(clip.Channels(), c.channels);
        EXPECT_EQ(clip.Frames(), c.frames);
        EXPECT_EQ(clip.Samples(), c.samples);
        EXPECT_DOUBLE_EQ(clip.Length(), static_cast<double>(c.frames) / c.rate);

        // A fresh clip read without samples: rate, channels and length come from the headers,
        // while the sample list stays empty.
        AudioClip described;
        ASSERT_TRUE(described.LoadBytes(c.file, "x.wav", false, error)) << error;
        EXPECT_EQ(described.GetState(), AudioClip::State::Described);
        EXPECT_EQ(described.Frames(), c.frames);
        EXPECT_TRUE(described.Samples().empty());
    }
}

TEST(AudioClipDecode, RefusesBadFilesNamingThem)
{
    Bytes truncated = Wav(1, 8000, 8, Bytes(100, 128));
    // The whole file is 44 + 100 bytes. Cut to 60, it still claims 100 bytes of data but has 16.
    truncated.resize(60);
    Bytes noData = Wav(1, 8000, 8, {});
    // With no samples the last 8 bytes are the data chunk's tag and size, so cutting them leaves a
    // file that ends after its format.
    noData.resize(noData.size() - 8);
    WavLayout adpcm;
    adpcm.format = 2;
    adpcm.data = {0, 0};
    Bytes compressed = MakeWav(adpcm);
    Bytes oggHeaderOnly = {'O', 'g', 'g', 'S'};
    // The tag alone gets the file taken for OGG, and the zeros after it then fail as a stream.
    oggHeaderOnly.resize(64, 0);
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a WAV or OGG file"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV or OGG file"},
        {"riff of another kind", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV file"},
        {"data runs past the end", truncated, "chunk 'data' runs past the end of the file"},
        {"no data chunk", noData, "no data chunk"},
        {"24-bit", Wav(1, 8000, 24, {0, 0, 0}), "24-bit samples"},
        {"compressed", compressed, "not PCM"},
        {"no channels", Wav(0, 8000, 16, {0, 0}), "bad channel count"},
        {"ogg without a stream", oggHeaderOnly, "not a readable Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways of reading must refuse the file, so a bad sound is found even where samples
        // are not wanted.
        for (bool withSamples : {false, true}) {
            AudioClip clip;
            std::string error;
            EXPECT_FALSE(clip.LoadBytes(c.bytes, "audio/thing.snd", withSamples, error));
            // A search pinned to position 0 is a starts-with test: the message leads with the name
            // the caller gave.
            EXPECT_EQ(error.rfind("audio/thing.snd: ", 0), 0u) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_EQ(clip.GetState(), AudioClip::State::Refused);
            EXPECT_EQ(clip.Length(), 0.0);
        }
    }
}

TEST(AudioClipDecode, OggVorbisFile)
{
    const char* path = "tests/platform/audio/content/audio/tone.ogg"; // see make-fixtures.py
    AudioClip described, decoded;
    std::string error;
    ASSERT_TRUE(described.Load(path, false, error)) << error;
    ASSERT_TRUE(decoded.Load(path, true, error)) << error;
    for (const AudioClip* clip : {&described, &decoded}) {
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->Frames(), 4410);
        // 4410 frames / 22050 Hz = 0.2 s, the same whether or not the samples were decoded.
        EXPECT_DOUBLE_EQ(clip->Length(), 0.2);
    }
    ASSERT_EQ(decoded.Samples().size(), 2u * 4410u);
    // A quarter-scale tone on the left, silence on the right, give or take the lossy coding.
    int left = 0, right = 0;
    // Left samples sit at even places and right ones at odd. The size check above guarantees a
    // partner for every left sample.
    for (size_t i = 0; i < decoded.Samples().size(); i += 2) {
        left = std::max(left, std::abs(int(decoded.Samples()[i])));
        right = std::max(right, std::abs(int(decoded.Samples()[i + 1])));
    }
    // A quarter of the 16-bit full scale is 32768 / 4 = 8192.
    EXPECT_NEAR(left, 8192, 1200);
    EXPECT_LT(right, 600);
}

TEST(AudioClipDecode, MissingFileIsNamedAndNotReadAgain)
{
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(clip.Load("tests/platform/audio/content/audio/nowhere.wav", false, error));
    EXPECT_EQ(error, "tests/platform/audio/content/audio/nowhere.wav: cannot open the sound file");
    std::string again;
    // Another path on the same clip still gives the first error, which shows that the stored
    // outcome is returned and the second file is not tried.
    EXPECT_FALSE(clip.Load("tests/platform/audio/content/audio/tone.wav", false, again));
    EXPECT_EQ(again, error);
}

} // namespace
} // namespace pandal

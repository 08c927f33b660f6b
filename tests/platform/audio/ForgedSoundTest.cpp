// Sound files forged to make the decoder ask for more than they hold.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

namespace pandal::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ForgedSoundTest, OggWhoseCommentHeaderClaimsGigabytesIsRefused)
{
    std::ifstream in("tests/platform/audio/content/audio/tone.ogg", std::ios::binary);
    const Bytes tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text(tone.begin(), tone.end());
    const size_t vendor = text.find("\x03vorbis") + 7; // the vendor's length, then its text
    ASSERT_LT(vendor + 4, tone.size());
    const size_t comments = vendor + 4 + tone[vendor]; // the number of comments after the vendor
    for (size_t field : {vendor, comments}) {
        Bytes forged = tone;
        forged[field + 0] = 0x00;
        forged[field + 1] = 0xff;
        forged[field + 2] = 0xff;
        forged[field + 3] = 0x7f;
        for (bool withSamples : {false, true}) {
            AudioClip clip;
            std::string error;
            EXPECT_FALSE(clip.LoadBytes(forged, "audio/forged.ogg", withSamples, error));
            EXPECT_NE(error.find("comment header claims more than the file holds"), std::string::npos) << error;
        }
    }
}

// A codebook the decoder gives up on halfway through its set-up: refused, and
// (under the sanitizer preset) nothing it allocated is left behind.
TEST(ForgedSoundTest, OggRefusedInItsSetUpLeavesNoMemoryBehind)
{
    for (bool withSamples : {false, true}) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(clip.Load("tests/platform/audio/content/audio/forged-codebook.ogg", withSamples, error));
        EXPECT_NE(error.find("not a readable Ogg Vorbis stream"), std::string::npos) << error;
    }
}

// A last page claiming half an hour: decoding goes no further than the stream
// really holds (here, its one page's samples are placed by that claim and
// dropped), without setting aside room for the claim.
TEST(ForgedSoundTest, OggClaimingALongerLengthDecodesWhatItHolds)
{
    std::ifstream in("tests/platform/audio/content/audio/tone.ogg", std::ios::binary);
    Bytes forged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text(forged.begin(), forged.end());
    const size_t lastPage = text.rfind("OggS");
    ASSERT_NE(lastPage, std::string::npos);
    const std::uint64_t claimed = 22050ull * 1800; // the granule position: frames up to the page's end
    for (int i = 0; i < 8; ++i)
        forged[lastPage + 6 + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(clip.LoadBytes(forged, "audio/forged.ogg", true, error)) << error;
    EXPECT_LE(clip.Frames(), 4410);
    EXPECT_EQ(clip.Samples().size(), 2u * static_cast<size_t>(clip.Frames()));
    EXPECT_LE(clip.Samples().capacity(), forged.size() * 64) << "room set aside for the claim";
}

} // namespace
} // namespace pandal::test

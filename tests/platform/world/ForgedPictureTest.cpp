// Pictures forged to make the decoder ask for more than they hold.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/world/Texture.h"

namespace pandal::test {
namespace {

TEST(ForgedPictureTest, ChunkClaimingGigabytesIsRefusedBeforeDecoding)
{
    std::ifstream in("tests/tools/contentcheck/media/art/small.png", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text(bytes.begin(), bytes.end());
    const size_t idat = text.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    Texture whole;
    std::string error;
    ASSERT_TRUE(Texture::DecodePng(bytes, whole, error)) << error;
    // The chunk's length, just before its type: about two gigabytes.
    bytes[idat - 4] = 0x7f;
    bytes[idat - 3] = bytes[idat - 2] = bytes[idat - 1] = 0xff;
    Texture forged;
    EXPECT_FALSE(Texture::DecodePng(bytes, forged, error));
    EXPECT_EQ(error, "a PNG chunk runs past the end of the file");
    EXPECT_TRUE(forged.pixels.empty());
}

} // namespace
} // namespace pandal::test

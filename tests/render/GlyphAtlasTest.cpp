/*
 * Checks that a glyph atlas holds the same coverage as the font face's own rasterizer, reuses a
 * glyph for nearly equal sizes, and works again after filling up. The fixture loads a fresh face
 * for each test, and a helper turns a baked glyph's uv rectangle back into texels so that bitmaps
 * can be compared pixel by pixel. Find bakes on demand and gives null when it cannot, while Trim
 * empties a full atlas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/FontFace.h"
#include "render/GlyphAtlas.h"

namespace pandal::render {
namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        face = FontFace::Load(PANDAL_FONT_FILE, error);
        ASSERT_TRUE(face) << error;
    }
    std::unique_ptr<FontFace> face;
};

// The atlas texel under a glyph's bitmap pixel (column x, row y from the top).
std::uint8_t AtlasAlpha(const GlyphAtlas& atlas, const BakedGlyph& g, int x, int y)
{
    const TextureSource& t = atlas.Texture();
    // The uv values are fractions of the atlas size, so the product can fall just under a whole
    // texel; rounding avoids landing one too low.
    int left = static_cast<int>(std::lround(g.uv.x * t.width));
    int bottom = static_cast<int>(std::lround(g.uv.y * t.height));
    int height = static_cast<int>(std::lround(g.uv.height * t.height));
    // Atlas rows run upwards and bitmap rows downwards: with bottom 10 and height 5, y = 0 reads
    // row 14 and y = 4 reads row 10. The 3 picks the alpha byte.
    return t.rgba[(static_cast<size_t>(bottom + height - 1 - y) * t.width + left + x) * 4 + 3];
}

TEST_F(GlyphAtlasTest, BakesTheFacesBitmapUprightWherePlacementSays)
{
    GlyphAtlas atlas;
    const float size = 37.0f;
    const BakedGlyph* euro = atlas.Find(*face, U'€', size);
    ASSERT_TRUE(euro);
    ASSERT_FALSE(euro->empty);
    FontFace::GlyphBitmap bitmap = face->RasterizeGlyph(U'€', size);
    ASSERT_GT(bitmap.width, 0);
    EXPECT_FLOAT_EQ(euro->x1 - euro->x0, static_cast<float>(bitmap.width));
    EXPECT_FLOAT_EQ(euro->y1 - euro->y0, static_cast<float>(bitmap.height));
    EXPECT_FLOAT_EQ(euro->x0, static_cast<float>(bitmap.offsetX));
    EXPECT_FLOAT_EQ(euro->y1, static_cast<float>(-bitmap.offsetY)); // top above the baseline
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            ASSERT_EQ(AtlasAlpha(atlas, *euro, x, y), bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x])
                << "pixel " << x << "," << y;
}

TEST_F(GlyphAtlasTest, SameGlyphIsBakedOnceAndSpacesDrawNothing)
{
    GlyphAtlas atlas;
    const BakedGlyph* first = atlas.Find(*face, U'A', 20.0f);
    unsigned version = atlas.Texture().version;
    EXPECT_EQ(atlas.Find(*face, U'A', 20.1f), first); // within a quarter pixel
    EXPECT_EQ(atlas.Texture().version, version);      // nothing new to upload
    EXPECT_NE(atlas.Find(*face, U'A', 24.0f), first);
    const BakedGlyph* space = atlas.Find(*face, U' ', 20.0f);
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->empty);
    EXPECT_EQ(atlas.Find(*face, U'A', 0.0f), nullptr);
    // Not-a-number compares false with everything, so a plain test for sizes of zero or less would
    // let it through.
    EXPECT_EQ(atlas.Find(*face, U'A', NAN), nullptr);
}

TEST_F(GlyphAtlasTest, AFullAtlasSkipsGlyphsUntilItStartsOver)
{
    // Small enough that one letter at size 40 leaves no room for a second.
    GlyphAtlas atlas(48);
    const BakedGlyph* big = atlas.Find(*face, U'W', 40.0f);
    ASSERT_TRUE(big);
    EXPECT_EQ(atlas.Find(*face, U'M', 40.0f), nullptr); // no room beside or above
    atlas.Trim();
    // Starting over leaves no coverage of the glyphs before, on any row.
    const TextureSource& cleared = atlas.Texture();
    for (int row = 0; row < cleared.height; ++row)
        for (int col = 0; col < cleared.width; ++col) {
            const std::uint8_t* texel = &cleared.rgba[(static_cast<size_t>(row) * cleared.width + col) * 4];
            // Only the 2 by 2 block in the corner stays opaque, the white texels that the check at
            // the end looks up.
            ASSERT_EQ(texel[3], row < 2 && col < 2 ? 255 : 0) << "texel " << col << "," << row;
            // The AND is 255 only if all three channels are, so the colour stays white even where
            // alpha is 0 and coverage lives in alpha alone.
            ASSERT_EQ(texel[0] & texel[1] & texel[2], 255);
        }
    EXPECT_TRUE(atlas.Find(*face, U'M', 40.0f));
    // The white texel survives starting over.
    const Rect white = atlas.WhiteUv();
    const TextureSource& t = atlas.Texture();
    int x = static_cast<int>(white.x * t.width), y = static_cast<int>(white.y * t.height);
    EXPECT_EQ(t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3], 255);
}

} // namespace
} // namespace pandal::render

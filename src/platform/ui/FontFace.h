#pragma once
// A TrueType face loaded into memory, with the metrics text layout needs.
// Sizes are em sizes: a size of 20 maps the font's em square to 20 units.
// stb_truetype stays inside this file pair; the renderer rasterises through
// RasterizeGlyph.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace pandal {

class FontFace {
public:
    // Null with a reason when the file is missing, unreadable or not a usable TrueType font.
    static std::unique_ptr<FontFace> Load(const std::string& path, std::string& error);
    static std::unique_ptr<FontFace> FromBytes(std::vector<unsigned char> bytes, std::string& error);
    ~FontFace();

    // Design units to units at this em size.
    float ScaleFor(float size) const { return size / static_cast<float>(unitsPerEm); }
    float Ascent(float size) const { return static_cast<float>(ascent) * ScaleFor(size); }
    // Below the baseline: negative.
    float Descent(float size) const { return static_cast<float>(descent) * ScaleFor(size); }
    // Baseline to baseline.
    float LineHeight(float size) const { return static_cast<float>(ascent - descent + lineGap) * ScaleFor(size); }
    // Pen advance of a codepoint, in design units; a codepoint the font lacks advances as its missing glyph.
    int AdvanceUnits(char32_t codepoint) const;
    int KerningUnits(char32_t left, char32_t right) const;
    bool HasGlyph(char32_t codepoint) const;

    // A glyph's coverage bitmap at a pixel em size, one byte a pixel, rows top
    // down; offset is from the pen on the baseline to the bitmap's top-left,
    // y downwards. Empty for a glyph with no outline (a space).
    struct GlyphBitmap {
        int width = 0;
        int height = 0;
        int offsetX = 0;
        int offsetY = 0;
        std::vector<unsigned char> pixels;
    };
    GlyphBitmap RasterizeGlyph(char32_t codepoint, float pixelSize) const;

private:
    FontFace();
    int GlyphIndex(char32_t codepoint) const;

    std::vector<unsigned char> data;
    std::unique_ptr<stbtt_fontinfo> info;
    int unitsPerEm = 2048;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    bool hasKerning = false;
    // Latin text is most of what the game shows; other codepoints go through the map.
    std::array<int, 128> asciiAdvance{};
    mutable std::unordered_map<char32_t, int> otherAdvance;
    // Kerning looked up through the font's tables is slow (two cmap searches
    // and a class lookup a pair), so pairs are kept once found.
    static constexpr short unknownKerning = -32768;
    mutable std::vector<short> asciiKerning; // 128 x 128, filled as pairs are asked for
    mutable std::unordered_map<std::uint64_t, int> otherKerning;
};

} // namespace pandal

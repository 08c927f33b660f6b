/*
 * Checks a TrueType file in memory, hands it to a private copy of stb_truetype, and answers glyph,
 * advance, kerning and bitmap queries from it. Load reads the bytes and FromBytes does the rest:
 * tables are checked before stb sees them, then the metrics are read. The face owns the bytes for
 * its whole life because stb's info points into them. Advances and kerning are in font units, and
 * their const lookups fill caches, so concurrent calls on one face need a lock.
 */
#include "platform/ui/FontFace.h"

#include <cstdint>

#include "platform/FileBytes.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pandal {

namespace {

// Big-endian, as TrueType stores its numbers. The caller must have checked that at + 3 is inside
// the data.
std::uint32_t Read32(const std::vector<unsigned char>& d, std::size_t at)
{
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
           std::uint32_t(d[at + 3]);
}

// The checksum the directory records for a table: big-endian words summed,
// the last one zero-padded; 'head' counts its checkSumAdjustment as zero.
std::uint32_t TableSum(const std::vector<unsigned char>& d, std::size_t offset, std::size_t length, bool head)
{
    // Unsigned overflow is part of the sum, which is defined modulo 2^32.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        // A table of 6 bytes ending in AB CD gives 0xABCD0000 as its second word; the zeros also
        // keep the loop from reading beyond the table's end.
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < length ? d[offset + i + k] : 0u);
        if (head && i == 8)
            word = 0;
        sum += word;
    }
    return sum;
}

// stb_truetype trusts the file: a truncated, foreign or damaged file would make
// it read past the buffer. Check the directory, every table's bounds and every
// table's checksum first, so a damaged file is refused rather than read.
// A font made to fool these checks on purpose is not guarded against: fonts
// are shipped content, not player input.
bool CheckTables(const std::vector<unsigned char>& d, std::string& error)
{
    // The header is 12 bytes, and the tag and table count below are read from it unchecked.
    if (d.size() < 12)
        return error = "too short for a TrueType font", false;
    std::uint32_t tag = Read32(d, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* 'true' */)
        return error = "not a TrueType font", false;
    std::size_t tables = (std::size_t(d[4]) << 8) | d[5];
    // Each directory entry takes 16 bytes: tag, checksum, offset, length. Ten tables need 12 + 160
    // = 172 bytes.
    if (12 + tables * 16 > d.size())
        return error = "table directory runs past the end of the file", false;
    const char* required[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
    int found = 0;
    for (std::size_t i = 0; i < tables; ++i) {
        std::size_t entry = 12 + i * 16;
        // Kept in 64 bits so that the sum below cannot wrap: 0xFFFFFFF0 + 0x20 would come out as
        // 0x10 in 32 bits and pass. This test must precede TableSum, which does no bounds check
        // against the file.
        std::uint64_t offset = Read32(d, entry + 8);
        std::uint64_t length = Read32(d, entry + 12);
        if (offset + length > d.size())
            return error = "a table runs past the end of the file", false;
        bool head = d[entry] == 'h' && d[entry + 1] == 'e' && d[entry + 2] == 'a' && d[entry + 3] == 'd';
        if (TableSum(d, static_cast<std::size_t>(offset), static_cast<std::size_t>(length), head) != Read32(d, entry + 4))
            return error = "a table's checksum does not match: the file is damaged", false;
        for (const char* name : required)
            if (d[entry] == name[0] && d[entry + 1] == name[1] && d[entry + 2] == name[2] && d[entry + 3] == name[3])
                ++found;
    }
    if (found < static_cast<int>(std::size(required)))
        return error = "a required table is missing", false;
    return true;
}

} // namespace

FontFace::FontFace() : info(std::make_unique<stbtt_fontinfo>()) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, std::string& error)
{
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path, bytes))
        return error = "cannot open the file", nullptr;
    return FromBytes(std::move(bytes), error);
}

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<unsigned char> bytes, std::string& error)
{
    if (!CheckTables(bytes, error))
        return nullptr;
    std::unique_ptr<FontFace> face(new FontFace());
    // The bytes must be in their final place before stbtt_InitFont, which keeps the pointer it is
    // given.
    face->data = std::move(bytes);
    if (!stbtt_InitFont(face->info.get(), face->data.data(), 0))
        return error = "not a usable TrueType font", nullptr;
    // unitsPerEm sits at offset 18 of 'head'; stb keeps the table's offset.
    std::size_t head = static_cast<std::size_t>(face->info->head);
    // The last byte read below is head + 19.
    if (head + 20 > face->data.size())
        return error = "the 'head' table is too short", nullptr;
    // Bytes 08 00 give 2048 units per em.
    face->unitsPerEm = (int(face->data[head + 18]) << 8) | face->data[head + 19];
    if (face->unitsPerEm < 16)
        return error = "the font's em size is not usable", nullptr;
    stbtt_GetFontVMetrics(face->info.get(), &face->ascent, &face->descent, &face->lineGap);
    // With neither a 'kern' nor a 'GPOS' table, KerningUnits can answer 0 without a lookup.
    face->hasKerning = face->info->kern != 0 || face->info->gpos != 0;
    // Filled up front so that AdvanceUnits answers ASCII from an array. A character the font lacks
    // gets the advance of glyph 0.
    for (char32_t c = 0; c < 128; ++c) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(face->info.get(), static_cast<int>(c), &advance, &bearing);
        face->asciiAdvance[c] = advance;
    }
    return face;
}

int FontFace::GlyphIndex(char32_t codepoint) const
{
    // Gives 0, the font's missing-glyph shape, for a codepoint it does not map; HasGlyph relies on
    // this.
    return stbtt_FindGlyphIndex(info.get(), static_cast<int>(codepoint));
}

bool FontFace::HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }

int FontFace::AdvanceUnits(char32_t codepoint) const
{
    if (codepoint < 128)
        return asciiAdvance[codepoint];
    auto it = otherAdvance.find(codepoint);
    if (it != otherAdvance.end())
        return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info.get(), GlyphIndex(codepoint), &advance, &bearing);
    // Codepoints without a glyph are remembered too, with glyph 0's advance.
    otherAdvance.emplace(codepoint, advance);
    return advance;
}

int FontFace::KerningUnits(char32_t left, char32_t right) const
{
    if (!hasKerning)
        return 0;
    if (left < 128 && right < 128) {
        // The table is made on the first ASCII pair, so a font without kerning never pays for it.
        // The left character picks the row: 'A' then 'V' is 65 * 128 + 86 = 8406.
        if (asciiKerning.empty())
            asciiKerning.assign(128 * 128, unknownKerning);
        short& known = asciiKerning[left * 128 + right];
        if (known == unknownKerning) {
            int k = stbtt_GetCodepointKernAdvance(info.get(), static_cast<int>(left), static_cast<int>(right));
            // Clamped to fit a short; a measured value is never stored as -32768.
            known = static_cast<short>(k < -32767 ? -32767 : k > 32767 ? 32767 : k);
        }
        return known;
    }
    // Left goes in the high half, so the two orders of a pair have separate entries. It is widened
    // first because shifting a 32-bit value by 32 is undefined.
    std::uint64_t pair = (static_cast<std::uint64_t>(left) << 32) | right;
    auto it = otherKerning.find(pair);
    if (it != otherKerning.end())
        return it->second;
    int k = stbtt_GetCodepointKernAdvance(info.get(), static_cast<int>(left), static_cast<int>(right));
    otherKerning.emplace(pair, k);
    return k;
}

FontFace::GlyphBitmap FontFace::RasterizeGlyph(char32_t codepoint, float pixelSize) const
{
    GlyphBitmap out;
    // Written as a negation so that NaN is refused too. The upper limit bounds the bitmap's
    // memory.
    if (!(pixelSize > 0.0f) || pixelSize > 4096.0f)
        return out;
    float scale = ScaleFor(pixelSize);
    int glyph = GlyphIndex(codepoint);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in pixels from the pen's origin on the baseline, y downwards. A box from (1, -12)
    // to (9, 0) gives an 8x12 bitmap with offset (1, -12).
    stbtt_GetGlyphBitmapBox(info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph with no outline, such as a space, ends here without pixels; its width still comes
    // from AdvanceUnits.
    if (x1 <= x0 || y1 <= y0)
        return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.offsetX = x0;
    out.offsetY = y0;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // One coverage byte per pixel; the stride equals the width, so rows follow each other without
    // padding.
    stbtt_MakeGlyphBitmap(info.get(), out.pixels.data(), out.width, out.height, out.width, scale, scale, glyph);
    return out;
}

} // namespace pandal

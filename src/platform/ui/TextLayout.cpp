#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/FontFace.h"

namespace pandal {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Sum of advances and kerning over [begin, end) in design units, trailing spaces left out.
long long RangeUnits(const FontFace& face, const std::vector<char32_t>& text, std::size_t begin, std::size_t end)
{
    while (end > begin && text[end - 1] == U' ')
        --end;
    long long units = 0;
    char32_t previous = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (previous)
            units += face.KerningUnits(previous, text[i]);
        units += face.AdvanceUnits(text[i]);
        previous = text[i];
    }
    return units;
}

} // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out)
{
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char lead = s[i];
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra == 0) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        char32_t cp = extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = s[i + static_cast<std::size_t>(k)];
            if ((next & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (good && (cp < least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            good = false;
        if (!good) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

void BreakLines(const FontFace& face, const std::vector<char32_t>& text, float size, bool wrap, float maxWidth,
                std::vector<TextLine>& lines)
{
    lines.clear();
    float scale = face.ScaleFor(size);
    // Widths compare in design units, so the decision does not depend on rounding of the em size.
    double maxUnits = scale > 0.0f ? static_cast<double>(maxWidth) / scale : 0.0;
    wrap = wrap && maxUnits > 0.0;
    auto emit = [&](std::size_t begin, std::size_t end) {
        lines.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end),
                         static_cast<float>(RangeUnits(face, text, begin, end)) * scale});
    };
    std::size_t n = text.size();
    std::size_t paragraph = 0;
    while (paragraph <= n) {
        std::size_t paragraphEnd = paragraph;
        while (paragraphEnd < n && text[paragraphEnd] != U'\n')
            ++paragraphEnd;
        std::size_t lineStart = paragraph;
        std::size_t breakAt = lineStart; // a space after a word on this line, or lineStart for none
        long long pen = 0;
        char32_t previous = 0;
        for (std::size_t j = paragraph; j < paragraphEnd; ++j) {
            char32_t c = text[j];
            long long advance = face.AdvanceUnits(c) + (previous ? face.KerningUnits(previous, c) : 0);
            if (wrap && c != U' ' && j > lineStart && static_cast<double>(pen + advance) > maxUnits + 1e-3) {
                std::size_t cut = breakAt > lineStart ? breakAt : j;
                emit(lineStart, cut);
                lineStart = cut;
                while (lineStart < j && text[lineStart] == U' ')
                    ++lineStart;
                breakAt = lineStart;
                // The rest of the current word moves down with it.
                pen = 0;
                previous = 0;
                for (std::size_t k = lineStart; k < j; ++k) {
                    pen += face.AdvanceUnits(text[k]) + (previous ? face.KerningUnits(previous, text[k]) : 0);
                    previous = text[k];
                }
                advance = face.AdvanceUnits(c) + (previous ? face.KerningUnits(previous, c) : 0);
            }
            if (c == U' ' && j > lineStart && text[j - 1] != U' ')
                breakAt = j;
            pen += advance;
            previous = c;
        }
        emit(lineStart, paragraphEnd);
        paragraph = paragraphEnd + 1;
    }
    // Empty text has no lines; a final newline makes an empty last line, as typed.
    if (n == 0)
        lines.clear();
}

Vec2 MeasureLines(const FontFace& face, const std::vector<TextLine>& lines, float size, float lineSpacing)
{
    float width = 0.0f;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    return {width, static_cast<float>(lines.size()) * face.LineHeight(size) * lineSpacing};
}

void PlaceGlyphs(const FontFace& face, const std::vector<char32_t>& text, const std::vector<TextLine>& lines,
                 const TextPlacement& placement, Vec2 boxSize, Vec2 topLeft, Vec2 scale, std::vector<Glyph>& out)
{
    out.clear();
    float lineHeight = face.LineHeight(placement.size) * placement.lineSpacing;
    std::size_t shown = lines.size();
    if (placement.truncate && lineHeight > 0.0f) {
        // A line shows when it fits whole; a hair of slack absorbs float error in fitted boxes.
        float fit = std::floor(boxSize.y / lineHeight + 1e-3f);
        // A box of no usable size (not a number, say) shows nothing; only a count
        // below the line count is converted, so the conversion is always defined.
        if (!(fit >= 0.0f))
            shown = 0;
        else if (fit < static_cast<float>(shown))
            shown = static_cast<std::size_t>(fit);
    }
    float blockHeight = static_cast<float>(shown) * lineHeight;
    float top = (boxSize.y - blockHeight) * AnchorDown(placement.alignment);
    float ascent = face.Ascent(placement.size);
    float unit = face.ScaleFor(placement.size);
    float pixelSize = placement.size * scale.y;
    for (std::size_t i = 0; i < shown; ++i) {
        const TextLine& line = lines[i];
        float x = (boxSize.x - line.width) * AnchorX(placement.alignment);
        float baseline = top + static_cast<float>(i) * lineHeight + ascent;
        char32_t previous = 0;
        long long pen = 0;
        for (std::uint32_t k = line.begin; k < line.end && k < text.size(); ++k) {
            char32_t c = text[k];
            if (previous)
                pen += face.KerningUnits(previous, c);
            if (c != U' ' && c != U'\t')
                out.push_back({c, topLeft.x + (x + static_cast<float>(pen) * unit) * scale.x,
                               topLeft.y - baseline * scale.y, pixelSize});
            pen += face.AdvanceUnits(c);
            previous = c;
        }
    }
}

} // namespace pandal

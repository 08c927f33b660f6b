#pragma once
// Text layout on real font metrics: UTF-8 decoding, line breaking at spaces
// (a word wider than the line breaks between characters), and glyph
// placement in a rectangle. Widths are in the same units as the em size.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace pandal {

class FontFace;

struct TextLine {
    std::uint32_t begin = 0; // codepoint indices, end exclusive
    std::uint32_t end = 0;
    float width = 0.0f;      // trailing spaces not counted
};

// One glyph as the renderer draws it: pen position on the baseline in screen
// pixels (y up) and its pixel em size.
struct Glyph {
    char32_t codepoint = 0;
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
};

// Malformed sequences decode as U+FFFD, one per bad byte, never reading past the end.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

// Lines at newlines, and, when wrapping, wherever the next word would pass maxWidth.
void BreakLines(const FontFace& face, const std::vector<char32_t>& text, float size, bool wrap, float maxWidth,
                std::vector<TextLine>& lines);

// Width of the widest line and height of all lines at this line spacing.
Vec2 MeasureLines(const FontFace& face, const std::vector<TextLine>& lines, float size, float lineSpacing);

struct TextPlacement {
    float size = 14.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool truncate = true; // drop lines that do not fit the rectangle's height
};

// Places glyphs of lines in a box of boxSize units whose top-left corner is at
// screen point topLeft; units become pixels by scale. Spaces get no glyph.
void PlaceGlyphs(const FontFace& face, const std::vector<char32_t>& text, const std::vector<TextLine>& lines,
                 const TextPlacement& placement, Vec2 boxSize, Vec2 topLeft, Vec2 scale, std::vector<Glyph>& out);

} // namespace pandal

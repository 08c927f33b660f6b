#pragma once
// A text label. The UI system measures it for layout and places its glyphs
// when its text, style or rectangle change; the renderer draws Glyphs() with
// Face(). Text is UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace pandal {

class Font;
class FontFace;

PANDAL_ENUM(TextOverflow, Truncate, Overflow)

class Text : public Component {
    PANDAL_TYPE(Text)

    std::string text;
    Ref<Font> font; // empty: the default font
    std::int32_t fontSize = 14;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrapping = true;                        // break lines at the rectangle's width
    TextOverflow overflow = TextOverflow::Truncate; // lines below the rectangle: dropped or shown
    float lineSpacing = 1.0f;
    bool raycastTarget = true;

    void SetText(std::string value) { text = std::move(value); }

    // ---- Results of the last layout.
    const std::vector<Glyph>& Glyphs() const { return glyphs; }
    const FontFace* Face() const { return placedFace; }
    std::size_t LineCount() const { return placedLines; }
    // Moves on whenever the glyphs are placed again or move: what was built from them stands until then.
    std::uint32_t GlyphsVersion() const { return glyphsVersion; }

    // ---- Used by the layout pass. Sizes in canvas units.
    // Width of the longest line unbroken but for newlines.
    float PreferredWidth(const FontFace* face);
    // Height of the lines as they break at width.
    float PreferredHeight(const FontFace* face, float width);
    void Place(const FontFace* face, const Rect& screenRect, Vec2 localSize, Vec2 screenScale);
    // Changes whenever something that shapes the label changes.
    std::uint64_t ShapeKey() const;

private:
    float Size() const { return static_cast<float>(fontSize); }
    bool Decode();

    std::vector<Glyph> glyphs;
    std::vector<Vec2> glyphOffsets; // from the rectangle's top-left corner, beside glyphs
    const FontFace* placedFace = nullptr;
    std::size_t placedLines = 0;
    std::uint32_t glyphsVersion = 0;

    // Caches: decoded text, measured widths and the last placement's inputs.
    std::string decodedText;
    std::uint64_t decodedHash = 0; // of decodedText: a steady label's key needs no pass over its text
    bool decodedOnce = false;
    std::vector<char32_t> codepoints;
    std::vector<TextLine> lines;
    struct Measure {
        const FontFace* face = nullptr;
        float size = -1.0f;
        bool wrap = false;
        float width = -1.0f;
        float spacing = 0.0f;
        float value = 0.0f;
    };
    Measure preferredWidth, preferredHeight;
    // What the lines in `lines` were broken for.
    struct Break {
        const FontFace* face = nullptr;
        float size = -1.0f;
        bool wrap = false;
        float width = -1.0f;
        bool operator==(const Break&) const = default;
    } broken;
    struct Placement {
        const FontFace* face = nullptr;
        std::uint64_t key = 0;
        Rect rect;
        Vec2 localSize;
        Vec2 scale;
        bool valid = false;
    } placed;
    bool loggedBadSize = false;
};

} // namespace pandal

#pragma once
// Glyphs rasterised into one texture at the pixel size they are drawn at (the
// canvas scale and the device pixel ratio are already in the size), so text
// is crisp on a phone. A glyph is added when first asked for and packed on
// shelves; when the atlas is full it starts over between frames.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/DrawList.h"

namespace pandal {
class FontFace;
}

namespace pandal::render {

struct BakedGlyph {
    // The bitmap's corners relative to the pen on the baseline, pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rect uv;
    bool empty = true; // a space: nothing to draw
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    // Null when the atlas has no room left this frame (the glyph is skipped
    // once and baked after the next Trim()).
    const BakedGlyph* Find(const FontFace& face, char32_t codepoint, float pixelSize);
    // Starts over if the atlas filled up; call between frames.
    void Trim();
    const TextureSource& Texture() const { return texture; }
    // Moves on when the atlas starts over: every glyph found before is gone.
    unsigned Generation() const { return generation; }
    // A texel that is opaque white: untextured shapes use it and share the text's batch.
    Rect WhiteUv() const;

private:
    struct Key {
        const FontFace* face;
        char32_t codepoint;
        std::uint32_t quarterPixels;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    void Reset();

    int size;
    std::vector<std::uint8_t> pixels; // RGBA: white, coverage in alpha; row 0 at the bottom
    TextureSource texture;
    std::unordered_map<Key, BakedGlyph, KeyHash> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool full = false;
    unsigned generation = 0;
};

} // namespace pandal::render

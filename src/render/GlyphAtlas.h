#pragma once
// Glyphs baked with stb_truetype into one texture, at the pixel size they are
// drawn at (the canvas scale times the device pixel ratio is already in the
// size), so text is crisp on a phone. Glyphs are added when first asked for
// and packed on shelves; a full atlas starts over on the next frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/DrawList.h"

namespace pandal::render {

struct BakedGlyph {
    // Placement relative to the pen position on the baseline, in pixels (y up).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rect uv;
    float advance = 0;
    bool empty = true; // a space: advances, draws nothing
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The TTF bytes stay owned by the caller and must outlive the atlas's use of them.
    // Null when the bytes are not a font.
    const BakedGlyph* Find(const unsigned char* ttf, std::uint32_t codepoint, float pixelSize);
    // Vertical metrics at a pixel size: ascent above and descent below the baseline (descent < 0).
    bool Metrics(const unsigned char* ttf, float pixelSize, float& ascent, float& descent);

    // Drops every glyph when the atlas filled up during the last frame; call between frames.
    void Trim();
    const TextureSource& Texture() const { return texture; }

private:
    struct Font;
    Font* FontFor(const unsigned char* ttf);

    int size;
    std::vector<std::uint8_t> pixels; // RGBA: white with coverage as alpha
    TextureSource texture;
    std::unordered_map<const unsigned char*, std::unique_ptr<Font>> fonts;
    struct Key {
        const unsigned char* ttf;
        std::uint32_t codepoint;
        std::uint32_t quarterPixels;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, BakedGlyph, KeyHash> glyphs;
    std::vector<std::uint8_t> scratch;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    bool full = false;
};

} // namespace pandal::render

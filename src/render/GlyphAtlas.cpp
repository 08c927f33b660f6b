#include "render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Our own private copy: static functions, so it cannot clash with the UI
// toolkit's copy that measures text.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pandal::render {

struct GlyphAtlas::Font {
    stbtt_fontinfo info{};
    bool valid = false;
};

GlyphAtlas::GlyphAtlas(int size) : size(size), pixels(static_cast<size_t>(size) * size * 4, 0)
{
    // White everywhere; coverage goes in alpha. Pixel (0,0) stays opaque so
    // untextured shapes can sample it.
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    pixels[3] = 255;
    texture.width = texture.height = size;
    texture.rgba = pixels.data();
    texture.version = 1;
}

GlyphAtlas::~GlyphAtlas() = default;

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const
{
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.ttf) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(k.codepoint) << 20) ^ k.quarterPixels;
    return static_cast<size_t>(h ^ (h >> 29));
}

GlyphAtlas::Font* GlyphAtlas::FontFor(const unsigned char* ttf)
{
    auto it = fonts.find(ttf);
    if (it == fonts.end()) {
        auto font = std::make_unique<Font>();
        int offset = ttf ? stbtt_GetFontOffsetForIndex(ttf, 0) : -1;
        font->valid = offset >= 0 && stbtt_InitFont(&font->info, ttf, offset) != 0;
        it = fonts.emplace(ttf, std::move(font)).first;
    }
    return it->second->valid ? it->second.get() : nullptr;
}

bool GlyphAtlas::Metrics(const unsigned char* ttf, float pixelSize, float& ascent, float& descent)
{
    Font* font = FontFor(ttf);
    if (!font)
        return false;
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &a, &d, &gap);
    float scale = stbtt_ScaleForMappingEmToPixels(&font->info, pixelSize);
    ascent = a * scale;
    descent = d * scale;
    return true;
}

void GlyphAtlas::Trim()
{
    if (!full)
        return;
    glyphs.clear();
    shelfX = shelfY = 1;
    shelfHeight = 0;
    full = false;
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0;
    pixels[3] = 255;
    ++texture.version;
}

const BakedGlyph* GlyphAtlas::Find(const unsigned char* ttf, std::uint32_t codepoint, float pixelSize)
{
    // Sizes are baked in quarter pixels: close enough to look exact, few enough to share.
    auto quarter = static_cast<std::uint32_t>(std::lround(pixelSize * 4.0f));
    if (quarter == 0 || quarter > 4 * 512)
        return nullptr;
    const Key key{ttf, codepoint, quarter};
    if (auto it = glyphs.find(key); it != glyphs.end())
        return &it->second;

    Font* font = FontFor(ttf);
    if (!font)
        return nullptr;
    float scale = stbtt_ScaleForMappingEmToPixels(&font->info, quarter / 4.0f);
    int glyph = stbtt_FindGlyphIndex(&font->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, glyph, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font->info, glyph, scale, scale, &x0, &y0, &x1, &y1);

    BakedGlyph baked;
    baked.advance = advance * scale;
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        if (shelfX + w + 1 > size) {
            shelfX = 1;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        if (w + 2 > size || shelfY + h + 1 > size) {
            full = true;
            return nullptr;
        }
        scratch.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmap(&font->info, scratch.data(), w, h, w, scale, scale, glyph);
        // stb_truetype writes rows top first; the atlas keeps row 0 at the bottom.
        int top = shelfY + h - 1;
        for (int row = 0; row < h; ++row) {
            std::uint8_t* out = &pixels[(static_cast<size_t>(top - row) * size + shelfX) * 4];
            for (int col = 0; col < w; ++col)
                out[col * 4 + 3] = scratch[static_cast<size_t>(row) * w + col];
        }
        float inv = 1.0f / static_cast<float>(size);
        baked.uv = {shelfX * inv, shelfY * inv, w * inv, h * inv};
        // Bitmap box y runs down from the baseline; ours runs up.
        baked.x0 = static_cast<float>(x0);
        baked.x1 = static_cast<float>(x1);
        baked.y0 = static_cast<float>(-y1);
        baked.y1 = static_cast<float>(-y0);
        baked.empty = false;
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        ++texture.version;
    }
    return &glyphs.emplace(key, baked).first->second;
}

} // namespace pandal::render

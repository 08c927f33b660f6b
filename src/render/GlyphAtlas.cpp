#include "render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/FontFace.h"

namespace pandal::render {
namespace {
// The bottom-left 2x2 texels stay opaque for untextured shapes; glyphs start beside them.
constexpr int kWhite = 2;
} // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const
{
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.face) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(k.codepoint) << 20) ^ k.quarterPixels;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

GlyphAtlas::GlyphAtlas(int size) : size(size), pixels(static_cast<std::size_t>(size) * size * 4, 255)
{
    texture.width = texture.height = size;
    texture.rgba = pixels.data();
    shelfHeight = size; // every row's coverage is still to clear
    Reset();
}

Rect GlyphAtlas::WhiteUv() const
{
    // An empty rectangle on the corner shared by the four opaque texels, so even linear filtering
    // blends only opaque white.
    float texel = 1.0f / static_cast<float>(size);
    return {texel, texel, 0.0f, 0.0f};
}

void GlyphAtlas::Trim()
{
    if (full)
        Reset();
}

void GlyphAtlas::Reset()
{
    glyphs.clear();
    // Only the rows glyphs were put in, and those as one cleared row copied:
    // a byte at a time over the whole atlas was a start-up cost on a phone.
    const int rows = std::min(size, shelfY + shelfHeight + 1);
    const std::size_t stride = static_cast<std::size_t>(size) * 4;
    for (std::size_t i = 3; i < stride; i += 4)
        pixels[i] = 0;
    for (int y = 1; y < rows; ++y)
        std::memcpy(&pixels[y * stride], pixels.data(), stride);
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x)
            pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = 255;
    shelfX = kWhite + 1;
    shelfY = 0;
    shelfHeight = kWhite;
    full = false;
    ++texture.version;
    ++generation;
}

const BakedGlyph* GlyphAtlas::Find(const FontFace& face, char32_t codepoint, float pixelSize)
{
    // Baked in quarter pixels: close enough to look exact, coarse enough to share.
    long quarter = std::lround(pixelSize * 4.0f);
    // A size of 12.1 gives 48 quarters and is baked at 12.0. Sizes rounding to 0, or above 1024
    // pixels, are refused.
    if (!(quarter > 0 && quarter <= 4 * 1024))
        return nullptr;
    const Key key{&face, codepoint, static_cast<std::uint32_t>(quarter)};
    if (auto it = glyphs.find(key); it != glyphs.end())
        return &it->second;
    if (full)
        return nullptr;

    FontFace::GlyphBitmap bitmap = face.RasterizeGlyph(codepoint, static_cast<float>(quarter) / 4.0f);
    BakedGlyph baked;
    const int w = bitmap.width, h = bitmap.height;
    if (w > 0 && h > 0) {
        if (shelfX + w + 1 > size) {
            shelfX = 0;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        if (w + 1 > size || shelfY + h + 1 > size) {
            full = true;
            return nullptr;
        }
        // Bitmap rows run top down; the atlas keeps row 0 at the bottom.
        for (int row = 0; row < h; ++row) {
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(shelfY + h - 1 - row) * size + shelfX) * 4];
            const unsigned char* in = &bitmap.pixels[static_cast<std::size_t>(row) * w];
            for (int col = 0; col < w; ++col)
                out[col * 4 + 3] = in[col];
        }
        const float inv = 1.0f / static_cast<float>(size);
        baked.uv = {shelfX * inv, shelfY * inv, w * inv, h * inv};
        baked.x0 = static_cast<float>(bitmap.offsetX);
        baked.x1 = static_cast<float>(bitmap.offsetX + w);
        baked.y1 = static_cast<float>(-bitmap.offsetY);
        // Bitmap offsets run downwards, so offsetY -10 with a height of 12 gives y1 = 10 and y0 =
        // -2.
        baked.y0 = baked.y1 - static_cast<float>(h);
        baked.empty = false;
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        ++texture.version;
    }
    // Empty glyphs are stored too, so a space is rasterised once.
    return &glyphs.emplace(key, baked).first->second;
}

} // namespace pandal::render

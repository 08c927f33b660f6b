#pragma once
// A decoded picture from content/art/, kept in memory for the renderer to
// upload. Pixels are RGBA, 8 bits a channel, row 0 the BOTTOM row of the
// picture, so that pixel (x, y) matches a sprite's rectangle (which counts
// from the sheet's bottom-left) and a GL upload needs no flip.
#include <cstdint>
#include <string>
#include <vector>

namespace pandal {

struct Texture {
    std::string file; // as it was asked for, e.g. "map.png"
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    // RGBA of one pixel, (0, 0) the bottom-left; nothing is checked beyond the bounds.
    std::uint32_t PixelAt(int x, int y) const;

    // Decodes PNG bytes; false with the reason (the caller names the file).
    static bool DecodePng(const std::vector<std::uint8_t>& bytes, Texture& out, std::string& error);
    // Reads only a PNG's header: its size, without decoding the pixels.
    static bool ReadPngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::string& error);
    static bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes);
};

} // namespace pandal

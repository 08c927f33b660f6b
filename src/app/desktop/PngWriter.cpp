/*
 * Checks that the pixel buffer covers the whole image, then leaves the encoding to
 * stb_image_write, compiled in here with static linkage.
 */
#include "app/desktop/PngWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pandal {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Widening before the multiplication keeps large sizes from overflowing int; a 2 by 2 image
    // needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace pandal

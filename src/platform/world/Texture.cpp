#include "platform/world/Texture.h"

#include <cstring>

#include "platform/FileBytes.h"

// Only PNG is shipped in content/art/; the rest of the decoder stays out of the build.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pandal {

namespace {
// Bigger than any sheet the game ships; keeps a corrupt header from asking for gigabytes.
constexpr int maxSide = 8192;

bool FitsInt(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (bytes.size() > 0x7fffffffu) {
        error = "file too large";
        return false;
    }
    return true;
}
} // namespace

std::uint32_t Texture::PixelAt(int x, int y) const
{
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return (std::uint32_t(pixels[at]) << 24) | (std::uint32_t(pixels[at + 1]) << 16) |
           (std::uint32_t(pixels[at + 2]) << 8) | std::uint32_t(pixels[at + 3]);
}

bool Texture::ReadPngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::string& error)
{
    if (!FitsInt(bytes, error))
        return false;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        error = std::string("not a PNG picture (") + stbi_failure_reason() + ")";
        return false;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
        return false;
    }
    return true;
}

namespace {

// The decoder grows its buffer to what each chunk's length says before it
// reads the chunk, so a forged length asks for gigabytes: every chunk must lie
// inside the file.
bool ChunksFit(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::size_t at = 8; // the signature
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = (std::uint64_t(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12) {
            error = "a PNG chunk runs past the end of the file";
            return false;
        }
        const bool end = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        at += 12 + static_cast<std::size_t>(length);
        if (end)
            return true;
    }
    return true; // cut short: the decoder says so itself
}

} // namespace

bool Texture::DecodePng(const std::vector<std::uint8_t>& bytes, Texture& out, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    if (!ReadPngSize(bytes, width, height, error) || !ChunksFit(bytes, error))
        return false;
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) {
        error = std::string("cannot decode the PNG (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = width;
    out.height = height;
    // Bottom row first, see the header.
    const size_t row = static_cast<size_t>(width) * 4;
    out.pixels.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(out.pixels.data() + row * static_cast<size_t>(height - 1 - y), decoded + row * static_cast<size_t>(y), row);
    stbi_image_free(decoded);
    return true;
}

bool Texture::ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    return ReadFileBytes(path, bytes);
}

} // namespace pandal

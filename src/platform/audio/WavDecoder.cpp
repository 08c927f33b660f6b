// RIFF WAVE reader: a list of chunks; "fmt " says the layout, "data" holds the
// samples. Every size read from the file is checked against what is left.
#include <cstring>

#include "platform/audio/AudioDecoding.h"

namespace pandal {

namespace {

// Turns the bytes of a RIFF WAVE file into channel count, rate, frame count and, on request,
// interleaved 16-bit samples, and picks a decoder by the first four bytes. The walk begins after
// the 12-byte header, needs the format chunk before the data chunk and succeeds at the first data
// chunk it meets. A failure returns false with the reason in why; out is cleared first, but may
// then hold fields of a format that was refused. Multi-byte values are put together low byte
// first, so host byte order and alignment don't matter.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
constexpr int maxChannels = 8;
constexpr std::uint32_t maxSampleRate = 384000;

} // namespace

bool DecodeWav(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why)
{
    out = {};
    // The size test comes first because the comparisons read up to byte 11. Bytes 4 to 7, the size
    // in the header, are not looked at.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        why = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    int bits = 0;
    int blockAlign = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // Fewer than 8 bytes left can't hold a chunk header, so such a tail ends the walk without an
    // error of its own.
    while (at + 8 <= size) {
        const std::uint8_t* chunk = data + at;
        std::uint32_t length = U32(chunk + 4);
        std::size_t body = at + 8;
        // Subtracting from size can't wrap, since the loop condition keeps body within it; adding
        // length to body could, where std::size_t is 32 bits.
        if (length > size - body) {
            why = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                why = "format chunk is too short";
                return false;
            }
            const std::uint8_t* f = data + body;
            std::uint16_t tag = U16(f);
            // The sub-format tag takes bytes 24 and 25, hence 26. A shorter extensible chunk keeps
            // its tag and is refused below as not PCM.
            if (tag == formatExtensible && length >= 26)
                tag = U16(f + 24); // the sub-format's first two bytes are the plain format tag
            out.channels = U16(f + 2);
            std::uint32_t rate = U32(f + 4);
            bits = U16(f + 14);
            if (tag != formatPcm) {
                why = "not PCM (format " + std::to_string(tag) + ")";
                return false;
            }
            if (bits != 8 && bits != 16) {
                why = std::to_string(bits) + "-bit samples (8 or 16 only)";
                return false;
            }
            if (out.channels < 1 || out.channels > maxChannels || rate == 0 || rate > maxSampleRate) {
                why = "bad channel count or sample rate";
                return false;
            }
            out.sampleRate = static_cast<int>(rate);
            // Worked out from the checked values: 2 channels of 16 bits give 4 bytes a frame. The
            // checks keep it at 1 or more, so the division for the frame count can't be by zero.
            blockAlign = out.channels * bits / 8;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                why = "data before the format chunk";
                return false;
            }
            // A torn last frame is dropped, not read past.
            out.frames = static_cast<std::int64_t>(length / static_cast<std::uint32_t>(blockAlign));
            if (withSamples) {
                std::size_t count = static_cast<std::size_t>(out.frames) * static_cast<std::size_t>(out.channels);
                out.samples.resize(count);
                const std::uint8_t* s = data + body;
                // 8-bit samples are unsigned around 128 and are widened to the 16-bit range: 0
                // becomes -32768, 128 becomes 0 and 255 becomes 32512.
                for (std::size_t i = 0; i < count; ++i)
                    out.samples[i] = bits == 8 ? static_cast<std::int16_t>((int(s[i]) - 128) * 256)
                                               : static_cast<std::int16_t>(U16(s + 2 * i));
            }
            return true;
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1u);
    }
    why = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool DecodeAudio(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why)
{
    // The length test guards the four-byte comparison, so shorter input falls through to the last
    // error.
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return DecodeOgg(data, size, withSamples, out, why);
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0)
        return DecodeWav(data, size, withSamples, out, why);
    out = {};
    why = "not a WAV or OGG file";
    return false;
}

} // namespace pandal

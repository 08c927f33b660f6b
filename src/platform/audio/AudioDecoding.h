#pragma once
// Sound file decoding: PCM WAV (8 and 16 bits) and Ogg Vorbis, to 16-bit
// interleaved samples. With `withSamples` false only the format and length are
// read, which is all a backend without a device needs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pandal {

struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;           // samples per channel
    std::vector<std::int16_t> samples; // interleaved; empty unless asked for
};

// False with the reason (no file name: the caller adds it).
bool DecodeWav(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why);
bool DecodeOgg(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why);
// Picks the decoder by the file's first bytes.
bool DecodeAudio(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why);

} // namespace pandal

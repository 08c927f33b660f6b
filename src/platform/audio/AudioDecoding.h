#pragma once
// Sound file decoding: PCM WAV (8 and 16 bits) and Ogg Vorbis, to 16-bit
// interleaved samples. With `withSamples` false only the format and length are
// read, which is all a backend without a device needs.
#include <cstddef>
#include <cstdint>
#include <memory>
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
// An Ogg Vorbis stream decoded a block at a time, so a long one can be spread
// over frames; DecodeOgg is the same in one go. The bytes stay the caller's and
// must outlive it.
class OggStreamDecoder {
public:
    OggStreamDecoder(const std::uint8_t* data, std::size_t size);
    ~OggStreamDecoder();
    OggStreamDecoder(const OggStreamDecoder&) = delete;
    OggStreamDecoder& operator=(const OggStreamDecoder&) = delete;

    // Samples per channel a call of Next decodes at most: about one packet, a
    // few milliseconds on a slow phone.
    static constexpr int blockFrames = 1024;

    // The format and claimed length into `out`; false with the reason. With
    // `forSamples`, room for them is set aside here, not while decoding: a heap
    // that grows holds up the frame it grows in.
    bool Open(DecodedAudio& out, std::string& why, bool forSamples);
    // One more block of samples onto `out` (its frames are set when the stream
    // ends); false once done, with `why` set when the stream turned out bad.
    bool Next(DecodedAudio& out, std::string& why);

private:
    struct State;
    const std::uint8_t* data;
    std::size_t size;
    std::unique_ptr<State> state;
};

// Picks the decoder by the file's first bytes.
bool DecodeAudio(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why);

} // namespace pandal

// Ogg Vorbis through stb_vorbis (Debian's libstb-dev), compiled here once.
#include "platform/audio/AudioDecoding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// The decoder's own headers first, so that its memory calls below can be
// routed without touching their declarations.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace pandal::vorbis {
void* Allocate(std::size_t size);
void* Reallocate(void* block, std::size_t size);
void Release(void* block);
} // namespace pandal::vorbis

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define malloc(size) ::pandal::vorbis::Allocate(size)
#define realloc(block, size) ::pandal::vorbis::Reallocate(block, size)
#define free(block) ::pandal::vorbis::Release(block)
#include <stb/stb_vorbis.h>
#undef malloc
#undef realloc
#undef free
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace pandal::vorbis {

// The decoder leaves blocks behind when it refuses a file halfway through its
// set-up, and sizes blocks from the file's own numbers. Every block of one
// decode is kept here, freed when the decode ends, and their total is capped.
constexpr std::size_t maxBytes = std::size_t(32) << 20;

struct Arena {
    std::vector<std::pair<void*, std::size_t>> blocks;
    std::size_t bytes = 0;
};
thread_local Arena* current = nullptr;

void* Allocate(std::size_t size)
{
    if (!current || size == 0 || size > maxBytes - current->bytes)
        return nullptr;
    void* block = std::malloc(size);
    if (block) {
        current->blocks.emplace_back(block, size);
        current->bytes += size;
    }
    return block;
}

void Release(void* block)
{
    if (!block || !current)
        return;
    auto& blocks = current->blocks;
    for (std::size_t i = blocks.size(); i-- > 0;)
        if (blocks[i].first == block) {
            current->bytes -= blocks[i].second;
            blocks[i] = blocks.back();
            blocks.pop_back();
            std::free(block);
            return;
        }
}

void* Reallocate(void* block, std::size_t size)
{
    if (!block)
        return Allocate(size);
    void* grown = Allocate(size);
    if (!grown)
        return nullptr;
    for (const auto& [old, oldSize] : current->blocks)
        if (old == block) {
            std::memcpy(grown, block, std::min(oldSize, size));
            break;
        }
    Release(block);
    return grown;
}

// One decode's blocks, all freed at its end whatever the decoder did with them.
// A decode spread over calls keeps its arena and makes it current for each call.
struct Use {
    Arena* previous;
    explicit Use(Arena& arena) : previous(current) { current = &arena; }
    ~Use() { current = previous; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
};

void FreeAll(Arena& arena)
{
    for (const auto& block : arena.blocks)
        std::free(block.first);
    arena.blocks.clear();
    arena.bytes = 0;
}

} // namespace pandal::vorbis

namespace pandal {

namespace {

std::uint32_t Read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

// The second packet of the stream (the comment header), gathered across pages.
// False when the pages themselves do not hold together.
bool CommentPacket(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& packet)
{
    int index = 0;
    std::size_t at = 0;
    while (at + 27 <= size) {
        if (data[at] != 'O' || data[at + 1] != 'g' || data[at + 2] != 'g' || data[at + 3] != 'S')
            return false;
        const std::size_t segments = data[at + 26];
        std::size_t body = at + 27 + segments;
        if (body > size)
            return false;
        for (std::size_t s = 0; s < segments; ++s) {
            std::size_t length = data[at + 27 + s];
            if (body + length > size)
                return false;
            if (index == 1)
                packet.insert(packet.end(), data + body, data + body + length);
            body += length;
            if (length < 255 && ++index > 1)
                return true;
        }
        at = body;
    }
    return index > 1 || !packet.empty();
}

// The decoder trusts the comment header's lengths: it allocates and reads as
// many bytes as a length says, so a forged one asks for gigabytes. Each length
// must fit in what the packet holds.
bool CommentLengthsFit(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> packet;
    if (!CommentPacket(data, size, packet))
        return true; // not our call: the decoder refuses broken pages itself
    // Packet type and "vorbis", then the vendor's length and text, the number of
    // comments, and each comment's length and text.
    std::size_t at = 7;
    auto field = [&](std::uint32_t& value) {
        if (packet.size() < at + 4)
            return false;
        value = Read32(&packet[at]);
        at += 4;
        return true;
    };
    std::uint32_t vendor = 0, comments = 0;
    if (!field(vendor) || vendor > packet.size() - at)
        return false;
    at += vendor;
    if (!field(comments) || comments > (packet.size() - at) / 4)
        return false;
    for (std::uint32_t c = 0; c < comments; ++c) {
        std::uint32_t length = 0;
        if (!field(length) || length > packet.size() - at)
            return false;
        at += length;
    }
    return true;
}

} // namespace

struct OggStreamDecoder::State {
    vorbis::Arena arena;
    stb_vorbis* vorbis = nullptr;
    std::size_t wanted = 0; // samples the stream claims
    std::size_t most = 0;   // samples a file of its size can really hold
    std::vector<float> block;
};

OggStreamDecoder::OggStreamDecoder(const std::uint8_t* bytes, std::size_t length)
    : data(bytes), size(length), state(std::make_unique<State>())
{
}

OggStreamDecoder::~OggStreamDecoder()
{
    vorbis::Use use(state->arena);
    if (state->vorbis)
        stb_vorbis_close(state->vorbis);
    vorbis::FreeAll(state->arena);
}

bool OggStreamDecoder::Open(DecodedAudio& out, std::string& why, bool forSamples)
{
    out = {};
    if (size > static_cast<std::size_t>(INT_MAX)) {
        why = "file too large";
        return false;
    }
    if (!CommentLengthsFit(data, size)) {
        why = "Ogg Vorbis comment header claims more than the file holds";
        return false;
    }
    vorbis::Use use(state->arena);
    int error = 0;
    state->vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (!state->vorbis) {
        why = "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(state->vorbis);
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.channels = info.channels;
    out.frames = stb_vorbis_stream_length_in_samples(state->vorbis);
    if (out.channels <= 0 || out.sampleRate <= 0) {
        why = "Ogg Vorbis stream without channels or sample rate";
        return false;
    }
    // A forged last page can claim any length; no clip of the game is an hour long.
    if (out.frames > static_cast<std::int64_t>(out.sampleRate) * 3600) {
        why = "Ogg Vorbis stream claims more than an hour of sound";
        return false;
    }
    const std::size_t channels = static_cast<std::size_t>(out.channels);
    state->wanted = static_cast<std::size_t>(out.frames) * channels;
    state->most = size * 64;
    state->block.resize(blockFrames * channels);
    if (forSamples)
        out.samples.reserve(std::min(state->wanted, state->most));
    return true;
}

bool OggStreamDecoder::Next(DecodedAudio& out, std::string& why)
{
    // Decoded as floats and brought to 16 bits here: the decoder's own short
    // conversion overflows a signed int on forged streams. In blocks, as far
    // as the stream really decodes: its claimed length is only a number on
    // its last page, and a forged one would have us set aside gigabytes. No
    // real stream decodes to more than 64 samples a byte.
    if (!state->vorbis || state->block.empty())
        return false;
    vorbis::Use use(state->arena);
    const std::size_t channels = static_cast<std::size_t>(out.channels);
    int got = 0;
    if (out.samples.size() < state->wanted)
        got = stb_vorbis_get_samples_float_interleaved(state->vorbis, out.channels, state->block.data(),
                                                       static_cast<int>(state->block.size()));
    if (got <= 0) {
        out.frames = static_cast<std::int64_t>(out.samples.size() / channels);
        return false;
    }
    std::size_t count = std::min(static_cast<std::size_t>(got) * channels, state->wanted - out.samples.size());
    if (out.samples.size() + count > state->most) {
        out.samples.clear();
        why = "Ogg Vorbis stream decodes to more sound than a file of its size holds";
        return false;
    }
    const std::size_t at = out.samples.size();
    out.samples.resize(at + count);
    for (std::size_t i = 0; i < count; ++i) {
        float v = state->block[i];
        v = v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        // Rounds half away from zero, as lround does, without its library call
        // (a minute of music is millions of them on a phone).
        const double x = v * 32767.0f;
        out.samples[at + i] = static_cast<std::int16_t>(x + (x >= 0.0 ? 0.5 : -0.5));
    }
    return true;
}

bool DecodeOgg(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why)
{
    OggStreamDecoder decoder(data, size);
    if (!decoder.Open(out, why, withSamples))
        return false;
    if (withSamples)
        while (decoder.Next(out, why)) {
        }
    return why.empty();
}

} // namespace pandal

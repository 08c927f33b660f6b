// Ogg Vorbis through stb_vorbis (Debian's libstb-dev), compiled here once.
#include "platform/audio/AudioDecoding.h"

#include <climits>
#include <cstdlib>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace pandal {

bool DecodeOgg(const std::uint8_t* data, std::size_t size, bool withSamples, DecodedAudio& out, std::string& why)
{
    out = {};
    if (size > static_cast<std::size_t>(INT_MAX)) {
        why = "file too large";
        return false;
    }
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (!vorbis) {
        why = "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.channels = info.channels;
    out.frames = stb_vorbis_stream_length_in_samples(vorbis);
    bool ok = out.channels > 0 && out.sampleRate > 0;
    // A forged last page can claim any length; no clip of the game is an hour long.
    if (ok && out.frames > static_cast<std::int64_t>(out.sampleRate) * 3600) {
        stb_vorbis_close(vorbis);
        why = "Ogg Vorbis stream claims more than an hour of sound";
        return false;
    }
    if (ok && withSamples) {
        out.samples.resize(static_cast<std::size_t>(out.frames) * static_cast<std::size_t>(out.channels));
        int got = stb_vorbis_get_samples_short_interleaved(vorbis, out.channels, out.samples.data(),
                                                           static_cast<int>(out.samples.size()));
        out.frames = got;
        out.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(out.channels));
    }
    stb_vorbis_close(vorbis);
    if (!ok)
        why = "Ogg Vorbis stream without channels or sample rate";
    return ok;
}

} // namespace pandal

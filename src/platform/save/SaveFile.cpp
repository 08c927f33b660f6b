/*
 * Packs a game state's JSON into one text behind a header line, and unpacks it after checking it.
 * Encode writes the version, a checksum and the length ahead of the body. Decode makes the cheap
 * tests first and parses last, so a cut or altered body is refused before the parser sees it, and
 * each refusal leaves its reason in why.
 */
#include "platform/save/SaveFile.h"

#include <cstdint>
#include <cstdio>

namespace pandal {

namespace {

constexpr const char* kMagic = "PANDAL-SAVE";
// As deep as content may nest.
constexpr int kMaxJsonDepth = 128;

std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Counted over the bytes before parsing: a parser's callback on every value costs
// more than the parse.
bool NestsDeeperThan(std::string_view json, int levels)
{
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inText) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // The outermost bracket is not counted as a level, hence the + 1: with levels 1, [[
            // passes at depth 2 and [[[ is refused at depth 3.
            if (++depth > levels + 1)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

std::string SaveFile::Encode(const Json& state)
{
    const std::string body = state.dump();
    char header[96];
    std::snprintf(header, sizeof header, "%s %d %016llx %zu\n", kMagic, kVersion,
                  static_cast<unsigned long long>(Fnv1a(body)), body.size());
    return header + body;
}

bool SaveFile::Decode(std::string_view bytes, Json& state, std::string& why)
{
    if (bytes.size() > kMaxBytes)
        return why = "the save is larger than " + std::to_string(kMaxBytes) + " bytes", false;
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos || end > 80)
        return why = "the save has no header line", false;
    const std::string header(bytes.substr(0, end));
    char magic[16] = {};
    int version = 0;
    unsigned long long checksum = 0, length = 0;
    char more = 0;
    // The trailing %c must find nothing: one more character after the length makes the count 5,
    // and the header is refused. The width 15 leaves room in magic for its terminator.
    if (std::sscanf(header.c_str(), "%15s %d %16llx %llu%c", magic, &version, &checksum, &length, &more) != 4 ||
        std::string_view(magic) != kMagic)
        return why = "the save's header is not a Pandal save's", false;
    if (version != kVersion)
        return why = "the save is of version " + std::to_string(version) + ", this game reads version " +
                     std::to_string(kVersion),
               false;
    const std::string_view body = bytes.substr(end + 1);
    if (body.size() != length)
        return why = "the save holds " + std::to_string(body.size()) + " bytes where its header says " +
                     std::to_string(length) + " (cut off?)",
               false;
    if (Fnv1a(body) != checksum)
        return why = "the save's checksum does not match its contents", false;
    if (NestsDeeperThan(body, kMaxJsonDepth))
        return why = "the save's values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels", false;
    // The false turns exceptions off, so malformed text gives a discarded value. state is
    // overwritten even when that is then refused.
    state = Json::parse(body, nullptr, false);
    if (state.is_discarded() || !state.is_object())
        return why = "the save is not well-formed JSON", false;
    return true;
}

} // namespace pandal

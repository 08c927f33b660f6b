#pragma once
// A saved game on disk or in a browser's storage: one line of header, then the
// state as JSON.
//   PANDAL-SAVE <version> <checksum: FNV-1a 64, 16 hex digits> <bytes of JSON>
// Another version, a checksum or length that does not match (a cut-off write),
// more than kMaxBytes or JSON that nests too deeply is refused with why.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/FieldType.h"

namespace pandal {

class SaveFile {
public:
    static constexpr int kVersion = 2;
    static constexpr std::size_t kMaxBytes = 1u << 20;

    static std::string Encode(const Json& state);
    static bool Decode(std::string_view bytes, Json& state, std::string& why);
};

} // namespace pandal

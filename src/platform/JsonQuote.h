#pragma once
// A JSON value as a fault message quotes it: short, whatever its size or depth.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pandal {

using Json = nlohmann::json;

// At most about `limit` characters, cut with "..."; never walks deeper than it prints.
std::string QuoteJson(const Json& json, std::size_t limit = 60);

// Authored text as a message shows it: at most `limit` characters (cut with
// "..."), control characters written as escapes so the message stays one line.
std::string CutText(std::string_view text, std::size_t limit = 60);
// The same in single quotes: 'text'.
std::string QuoteText(std::string_view text, std::size_t limit = 60);

} // namespace pandal

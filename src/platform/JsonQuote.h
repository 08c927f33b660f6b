#pragma once
// A JSON value as a fault message quotes it: short, whatever its size or depth.
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pandal {

using Json = nlohmann::json;

// At most about `limit` characters, cut with "..."; never walks deeper than it prints.
std::string QuoteJson(const Json& json, std::size_t limit = 60);

} // namespace pandal

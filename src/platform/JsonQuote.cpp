#include "platform/JsonQuote.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace pandal {

namespace {

// Each level writes a bracket before going down and stops past the limit, so
// the recursion is no deeper than the limit.
void Append(const Json& json, std::string& out, std::size_t limit)
{
    if (out.size() > limit)
        return;
    if (json.is_array() || json.is_object()) {
        bool isObject = json.is_object();
        out += isObject ? '{' : '[';
        bool first = true;
        for (auto it = json.begin(); it != json.end() && out.size() <= limit; ++it) {
            if (!first)
                out += ", ";
            first = false;
            if (isObject)
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
            Append(*it, out, limit);
        }
        if (out.size() <= limit)
            out += isObject ? '}' : ']';
        return;
    }
    std::string text = json.is_string() && json.get_ref<const std::string&>().size() > limit
                           ? Json(json.get_ref<const std::string&>().substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace)
                           : json.dump(-1, ' ', false, Json::error_handler_t::replace);
    out += text;
}

} // namespace

std::string QuoteJson(const Json& json, std::size_t limit)
{
    std::string out;
    Append(json, out, limit);
    // Anything cut ran past the limit, so only a whole value fits within it.
    if (out.size() > limit) {
        out.resize(limit);
        out += "...";
    }
    return out;
}

std::string CutText(std::string_view text, std::size_t limit)
{
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (characters == limit)
            return out + "...";
        const auto byte = static_cast<unsigned char>(text[i]);
        // A UTF-8 character is kept whole: its continuation bytes go with it.
        std::size_t length = 1;
        while (byte >= 0xC0 && i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        if (byte == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out.append(text, i, length);
        }
        i += length;
        ++characters;
    }
    return out;
}

std::string QuoteText(std::string_view text, std::size_t limit)
{
    return "'" + CutText(text, limit) + "'";
}

} // namespace pandal

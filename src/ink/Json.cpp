#include "ink/Json.h"

#include <cstdlib>
#include <cstring>

namespace ink::json {

const Node* Document::Member(const Node& object, std::string_view key) const
{
    if (object.kind != Node::Kind::Object) return nullptr;
    for (uint32_t i = 0; i < object.count; ++i) {
        if (keys[object.firsts[1] + i] == key) return &nodes[children[object.firsts[0] + i]];
    }
    return nullptr;
}

void Document::Fail(const char* why)
{
    if (error.empty()) error = std::string(why) + " at byte " + std::to_string(at);
}

void Document::SkipSpace()
{
    while (at < src.size()) {
        char c = src[at];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
        ++at;
    }
}

std::string Document::Parse(std::string_view source)
{
    src = source;
    at = 0;
    error.clear();
    nodes.clear();
    children.clear();
    keys.clear();
    decoded.clear();
    if (src.size() >= 3 && std::memcmp(src.data(), "\xEF\xBB\xBF", 3) == 0) at = 3;
    nodes.reserve(src.size() / 6 + 16);
    children.reserve(src.size() / 6 + 16);
    nodes.emplace_back(); // the root lives at 0
    SkipSpace();
    uint32_t root = ParseValue(0);
    if (error.empty()) {
        SkipSpace();
        if (at != src.size()) Fail("unexpected text after the JSON value");
    }
    if (!error.empty()) return error;
    nodes[0] = nodes[root];
    return {};
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

static void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool Document::ParseString(std::string_view& out)
{
    // at is just past the opening quote. Most strings hold no escapes and stay views.
    size_t start = at;
    const char* p = src.data() + at;
    const char* end = src.data() + src.size();
    while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
    at = size_t(p - src.data());
    if (p < end && *p == '"') {
        out = src.substr(start, at - start);
        ++at;
        return true;
    }
    if (p < end && *p != '\\') {
        Fail("control character in string");
        return false;
    }
    if (at >= src.size()) {
        Fail("unterminated string");
        return false;
    }
    std::string text(src.substr(start, at - start));
    while (at < src.size()) {
        char c = src[at++];
        if (c == '"') {
            decoded.push_back(std::move(text));
            out = decoded.back();
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            Fail("control character in string");
            return false;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (at >= src.size()) break;
        char e = src[at++];
        switch (e) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
            auto read4 = [&](uint32_t& v) {
                if (at + 4 > src.size()) return false;
                v = 0;
                for (int i = 0; i < 4; ++i) {
                    int d = HexDigit(src[at + i]);
                    if (d < 0) return false;
                    v = v * 16 + uint32_t(d);
                }
                at += 4;
                return true;
            };
            uint32_t cp = 0;
            if (!read4(cp)) {
                Fail("bad \\u escape");
                return false;
            }
            if (cp >= 0xD800 && cp < 0xDC00 && at + 1 < src.size() && src[at] == '\\' && src[at + 1] == 'u') {
                size_t save = at;
                at += 2;
                uint32_t low = 0;
                if (read4(low) && low >= 0xDC00 && low < 0xE000) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    at = save;
                }
            }
            AppendUtf8(text, cp);
            break;
        }
        default: Fail("bad escape in string"); return false;
        }
    }
    Fail("unterminated string");
    return false;
}

uint32_t Document::ParseValue(int depth)
{
    if (depth > kMaxDepth) {
        Fail("nesting too deep");
        return 0;
    }
    if (at >= src.size()) {
        Fail("unexpected end of JSON");
        return 0;
    }
    Node node;
    char c = src[at];
    switch (c) {
    case '{':
    case '[': {
        bool isObject = c == '{';
        node.kind = isObject ? Node::Kind::Object : Node::Kind::Array;
        ++at;
        size_t scratchStart = scratch.size();
        SkipSpace();
        char close = isObject ? '}' : ']';
        if (at < src.size() && src[at] == close) {
            ++at;
        } else {
            for (;;) {
                std::string_view key;
                if (isObject) {
                    if (at >= src.size() || src[at] != '"') {
                        Fail("expected a key");
                        return 0;
                    }
                    ++at;
                    if (!ParseString(key)) return 0;
                    SkipSpace();
                    if (at >= src.size() || src[at] != ':') {
                        Fail("expected ':'");
                        return 0;
                    }
                    ++at;
                    SkipSpace();
                }
                uint32_t child = ParseValue(depth + 1);
                if (!error.empty()) return 0;
                scratch.push_back(child);
                if (isObject) scratchKeys.push_back(key);
                SkipSpace();
                if (at >= src.size()) {
                    Fail("unexpected end of JSON");
                    return 0;
                }
                if (src[at] == ',') {
                    ++at;
                    SkipSpace();
                    continue;
                }
                if (src[at] == close) {
                    ++at;
                    break;
                }
                Fail("expected ',' or a closing bracket");
                return 0;
            }
        }
        node.firsts[0] = uint32_t(children.size());
        node.count = uint32_t(scratch.size() - scratchStart);
        children.insert(children.end(), scratch.begin() + long(scratchStart), scratch.end());
        scratch.resize(scratchStart);
        if (isObject) {
            node.firsts[1] = uint32_t(keys.size());
            keys.insert(keys.end(), scratchKeys.end() - long(node.count), scratchKeys.end());
            scratchKeys.resize(scratchKeys.size() - node.count);
        }
        break;
    }
    case '"': {
        ++at;
        node.kind = Node::Kind::String;
        std::string_view text;
        if (!ParseString(text)) return 0;
        if (text.size() > 0xFFFFFFFFu) {
            Fail("string too long");
            return 0;
        }
        node.chars = text.data();
        node.count = uint32_t(text.size());
        break;
    }
    case 't':
    case 'f':
    case 'n': {
        std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        if (src.substr(at, word.size()) != word) {
            Fail("unknown literal");
            return 0;
        }
        at += word.size();
        node.kind = c == 'n' ? Node::Kind::Null : Node::Kind::Bool;
        node.boolValue = c == 't';
        break;
    }
    default: {
        size_t start = at;
        bool isFloat = false;
        if (at < src.size() && src[at] == '-') ++at;
        size_t digits = at;
        while (at < src.size()) {
            char d = src[at];
            if (d >= '0' && d <= '9') {
                ++at;
            } else if (d == '.' || d == 'e' || d == 'E' || d == '+' || (d == '-' && at > start)) {
                isFloat = true;
                ++at;
            } else {
                break;
            }
        }
        if (at == digits || at - start > 64) {
            Fail("unexpected character");
            return 0;
        }
        if (!isFloat && at - digits <= 15) {
            // Whole numbers of up to 15 digits are exact in a double: no strtod needed.
            double value = 0;
            for (size_t i = digits; i < at; ++i) value = value * 10 + (src[i] - '0');
            node.number = src[start] == '-' ? -value : value;
            node.kind = Node::Kind::Int;
            break;
        }
        char buffer[72];
        std::memcpy(buffer, src.data() + start, at - start);
        buffer[at - start] = 0;
        char* end = nullptr;
        node.number = std::strtod(buffer, &end);
        if (end != buffer + (at - start)) {
            Fail("bad number");
            return 0;
        }
        node.kind = isFloat ? Node::Kind::Float : Node::Kind::Int;
        break;
    }
    }
    nodes.push_back(node);
    return uint32_t(nodes.size() - 1);
}

} // namespace ink::json

/*
 * Reads JSON by moving one cursor, `at`, through `src`, which is either the caller's whole text or
 * a window that More refills from a source. The inline readers in the header take the common
 * tokens; when one gives up, the slow functions here start again from the same cursor position.
 * Refilling moves the bytes and lowers `at`, so a routine that crosses a window edge must hold
 * offsets and rebuild its pointers from them afterwards. Syntax errors go through Fail, and the
 * reading functions then return false for their callers to pass on.
 */
#include "ink/Json.h"

#include <cstdlib>
#include <cstring>

namespace ink::json {

Reader::Reader(std::string_view text) : src(text)
{
    // These three bytes are the UTF-8 byte order mark. Error offsets still count it, since `base`
    // stays 0 and `at` starts at 3.
    if (src.size() >= 3 && std::memcmp(src.data(), "\xEF\xBB\xBF", 3) == 0) at = 3;
}

Reader::Reader(Source read) : source(std::move(read))
{
    // `src` is empty until the source is first asked, and one call may hand over fewer than three
    // bytes, so Ensure repeats until the mark can be tested.
    Ensure(3);
    if (src.size() >= 3 && std::memcmp(src.data(), "\xEF\xBB\xBF", 3) == 0) at = 3;
}

// `keep` must not lie beyond `at`, or the subtraction would wrap. It may be `at` itself, passed by
// reference, so all that reads `keep` comes before `at` is lowered. With base 0, at 70000 and keep
// 65000, the result is base 65000 and at 5000: the sum, which Fail reports, is unchanged.
bool Reader::More(size_t& keep)
{
    constexpr size_t kWindow = 64 * 1024;
    // Has to run before the clear and the move below, while the strings already returned are still
    // readable.
    if (beforeMove) beforeMove();
    decoded.clear(); // streamed strings live as long as the window they came with
    // Keeps what is still wanted, then reads on; a token longer than the window grows it.
    size_t kept = src.size() - keep;
    if (keep > 0) std::memmove(window.data(), window.data() + keep, kept);
    base += keep;
    at -= keep;
    keep = 0;
    size_t room = kept + kWindow > window.size() ? kept + kWindow : window.size();
    window.resize(room);
    size_t got = source(window.data() + kept, room - kept);
    if (got == 0) ended = true;
    // The resize may have moved the buffer, so the view is made afresh; it covers only the bytes
    // received, not the spare room.
    src = std::string_view(window.data(), kept + got);
    return got > 0;
}

char Reader::PeekPastSpace()
{
    for (;;) {
        while (at < src.size()) {
            char c = src[at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return c;
            ++at;
        }
        if (!Refill(at)) return 0;
    }
}

void Reader::Fail(const std::string& why)
{
    // Only the first reason is kept: callers that fail in turn while unwinding cannot overwrite
    // it.
    if (error.empty()) error = why + " at byte " + std::to_string(base + at);
}

// Peek also gives 0 for a NUL byte within the text, so the cursor is tested too.
bool Reader::AtEnd() { return Peek() == 0 && at >= src.size(); }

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

bool Reader::ReadStringSlow(std::string_view& out)
{
    if (Peek() != '"') {
        Fail("expected a string");
        return false;
    }
    ++at;
    // Most strings hold no escapes and stay views.
    size_t start = at;
    const char* p = src.data() + at;
    const char* end = src.data() + src.size();
    for (;;) {
        while (p < end && !kStops.stop[static_cast<unsigned char>(*p)]) ++p;
        if (p < end) break;
        // The window ends inside the string: read on, keeping it whole.
        size_t scanned = size_t(p - src.data()) - start;
        // `start` becomes 0 here and the bytes may lie elsewhere, hence `scanned`, which lets the
        // scan resume where it stopped.
        if (!Refill(start)) break;
        p = src.data() + start + scanned;
        end = src.data() + src.size();
    }
    at = size_t(p - src.data());
    if (p < end && *p == '"') {
        out = std::string_view(src.data() + start, at - start);
        ++at;
        return true;
    }
    // Compiled stories hold a great many line ends, each the string "\n" alone.
    if (at == start && end - p >= 3 && p[0] == '\\' && p[1] == 'n' && p[2] == '"') {
        static constexpr char kNewline[] = "\n";
        out = std::string_view(kNewline, 1);
        at += 3;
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
    // Copying the plain part first frees the loop from the window: it can refill from `at` and
    // drop all that was consumed.
    std::string text(src.substr(start, at - start));
    for (;;) {
        if (at >= src.size() && !Refill(at)) break;
        char c = src[at++];
        if (c == '"') {
            // A deque does not move its elements when it grows at the end, so views of earlier
            // decoded strings hold.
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
        if (at >= src.size() && !Refill(at)) break;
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
                Ensure(4);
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
            if (cp >= 0xD800 && cp < 0xDC00) Ensure(6); // the low half, read or put back whole
            if (cp >= 0xD800 && cp < 0xDC00 && at + 1 < src.size() && src[at] == '\\' && src[at + 1] == 'u') {
                // The Ensure(6) above has either loaded the whole escape or reached the end, so
                // read4 cannot refill and `save` stays valid.
                size_t save = at;
                at += 2;
                uint32_t low = 0;
                if (read4(low) && low >= 0xDC00 && low < 0xE000) {
                    // D83D followed by DE00 gives 10000 + F400 + 200 = 1F600, all in hex.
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

bool Reader::ReadWordSlow(std::string_view word)
{
    Peek();
    Ensure(word.size());
    if (src.substr(at, word.size()) != word) {
        Fail("expected " + std::string(word));
        return false;
    }
    at += word.size();
    return true;
}

bool Reader::ReadNumberSlow(double& value, bool& isFloat)
{
    Peek();
    Ensure(66); // a number longer than 64 characters is refused below
    size_t start = at;
    isFloat = false;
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
    // The limit also guarantees that the text and its terminator fit the buffer of 72.
    if (at == digits || at - start > 64) {
        Fail("unexpected character");
        return false;
    }
    if (!isFloat && at - digits <= 15) {
        // Whole numbers of up to 15 digits are exact in a double: no strtod needed.
        double v = 0;
        for (size_t i = digits; i < at; ++i) v = v * 10 + (src[i] - '0');
        value = src[start] == '-' ? -v : v;
        return true;
    }
    char buffer[72];
    std::memcpy(buffer, src.data() + start, at - start);
    buffer[at - start] = 0;
    char* end = nullptr;
    value = std::strtod(buffer, &end);
    // The scan above accepts signs and points in any order; strtod decides. For 1-2 it stops after
    // the 1, so the ends differ and the number is refused.
    if (end != buffer + (at - start)) {
        Fail("bad number");
        return false;
    }
    return true;
}

bool Reader::SkipValue(int depth)
{
    if (depth > kMaxDepth) {
        Fail("nesting too deep");
        return false;
    }
    char c = Peek();
    if (c == '"') {
        std::string_view s;
        return ReadString(s);
    }
    if (c == 't') return ReadWord("true");
    if (c == 'f') return ReadWord("false");
    if (c == 'n') return ReadWord("null");
    if (c == '[' || c == '{') {
        bool isObject = c == '{';
        char close = isObject ? '}' : ']';
        ++at;
        if (Consume(close)) return true;
        for (;;) {
            if (isObject) {
                std::string_view key;
                if (!ReadString(key)) return false;
                if (!Consume(':')) {
                    Fail("expected ':'");
                    return false;
                }
            }
            // After a comma another value is required: for [1,] this call meets the bracket and
            // fails in ReadNumber.
            if (!SkipValue(depth + 1)) return false;
            if (Consume(',')) continue;
            if (Consume(close)) return true;
            Fail("expected ',' or a closing bracket");
            return false;
        }
    }
    if (c == 0) {
        Fail("unexpected end of JSON");
        return false;
    }
    double v;
    bool isFloat;
    return ReadNumber(v, isFloat);
}

} // namespace ink::json

#pragma once
// A pull reader over JSON text: the story loader asks for the next token and
// builds its objects as it goes, with no tree in between. Strings are views of
// the text unless they hold escapes; those are decoded into storage the caller
// takes over. Errors name the byte offset.
//
// Over a source instead of a whole text, the reader holds only a window of it,
// so a large file never sits in memory whole; then a string it returns stays
// valid only until the window moves on (OnWindowMove says when).
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace ink::json {

// Quotes, backslashes and control characters end the plain part of a string.
struct StopTable {
    bool stop[256] = {};
};
inline constexpr StopTable kStops = [] {
    StopTable t;
    for (int c = 0; c < 0x20; ++c) t.stop[c] = true;
    t.stop[int('"')] = true;
    t.stop[int('\\')] = true;
    return t;
}();

class Reader {
public:
    // Fills `into` with up to `room` bytes; 0 at the end.
    using Source = std::function<size_t(char* into, size_t room)>;

    explicit Reader(std::string_view text);
    explicit Reader(Source source);

    // Streaming: called just before the window moves on, when the strings read so
    // far are about to go; a caller holding some copies them then.
    void OnWindowMove(std::function<void()> call) { beforeMove = std::move(call); }

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    void Fail(const std::string& why);

    // The next significant character (0 at the end), without taking it. Defined
    // here, as Consume is: the loader asks for every token.
    char Peek()
    {
        // Compiled JSON holds no whitespace: one test for the usual case.
        if (at < src.size() && static_cast<unsigned char>(src[at]) > ' ') return src[at];
        return PeekPastSpace();
    }
    // Takes c if it comes next.
    bool Consume(char c)
    {
        if (Peek() != c || c == 0) return false;
        ++at;
        return true;
    }
    // Takes the character Peek has just returned.
    void Skip() { ++at; }
    bool AtEnd();

    bool ReadString(std::string_view& out)
    {
        // The usual string, plain and whole in the window, is read here; the rest
        // (escapes, the window's end, errors) out of line.
        if (Peek() == '"') {
            const char* begin = src.data() + at + 1;
            const char* end = src.data() + src.size();
            const char* p = begin;
            while (p < end && !kStops.stop[static_cast<unsigned char>(*p)]) ++p;
            if (p < end && *p == '"') {
                out = std::string_view(begin, size_t(p - begin));
                at = size_t(p - src.data()) + 1;
                return true;
            }
        }
        return ReadStringSlow(out);
    }
    bool ReadNumber(double& value, bool& isFloat)
    {
        // The usual number, a few digits and whole, with what ends it in the window.
        if (Peek()) {
            const char* begin = src.data() + at;
            const char* end = src.data() + src.size();
            const char* p = begin;
            uint64_t whole = 0;
            while (p < end && p - begin < 15 && static_cast<unsigned char>(*p - '0') < 10) whole = whole * 10 + uint64_t(*p++ - '0');
            if (p > begin && p < end && static_cast<unsigned char>(*p - '0') >= 10 && *p != '.' && *p != 'e' && *p != 'E' &&
                *p != '+' && *p != '-') {
                value = double(whole);
                isFloat = false;
                at += size_t(p - begin);
                return true;
            }
        }
        return ReadNumberSlow(value, isFloat);
    }
    // true, false or null.
    bool ReadWord(std::string_view word)
    {
        // The word is a literal: the comparison compiles to a load or two.
        if (Peek() && src.size() - at >= word.size() && std::memcmp(src.data() + at, word.data(), word.size()) == 0) {
            at += word.size();
            return true;
        }
        return ReadWordSlow(word);
    }
    // Skips any value; nesting is capped.
    bool SkipValue(int depth);

    std::deque<std::string> TakeDecoded() { return std::move(decoded); }

    static constexpr int kMaxDepth = 400;

private:
    // Streaming: drops the window's bytes before `keep` (which becomes 0, as `at`
    // moves with it) and reads more. False when there is no more.
    bool Refill(size_t& keep)
    {
        if (!source || ended) return false;
        return More(keep);
    }
    bool More(size_t& keep);
    bool ReadStringSlow(std::string_view& out);
    bool ReadWordSlow(std::string_view word);
    bool ReadNumberSlow(double& value, bool& isFloat);

    char PeekPastSpace();
    // At least n bytes from `at` in the window, unless the text ends first.
    void Ensure(size_t n)
    {
        size_t keep = at;
        while (src.size() - at < n && Refill(keep)) {}
    }

    std::string_view src;
    size_t at = 0;
    Source source;
    std::string window;
    size_t base = 0; // bytes dropped before the window, for error offsets
    bool ended = false;
    std::function<void()> beforeMove;
    std::string error;
    std::deque<std::string> decoded;
};

} // namespace ink::json

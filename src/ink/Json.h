#pragma once
// A pull reader over JSON text: the story loader asks for the next token and
// builds its objects as it goes, with no tree in between. Strings are views of
// the text unless they hold escapes; those are decoded into storage the caller
// takes over. Errors name the byte offset.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace ink::json {

class Reader {
public:
    explicit Reader(std::string_view text);

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    void Fail(const std::string& why);

    // The next significant character (0 at the end), without taking it. Defined
    // here, as Consume is: the loader asks for every token.
    char Peek()
    {
        while (at < src.size()) {
            char c = src[at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return c;
            ++at;
        }
        return 0;
    }
    // Takes c if it comes next.
    bool Consume(char c)
    {
        if (Peek() != c || c == 0) return false;
        ++at;
        return true;
    }
    bool AtEnd();

    bool ReadString(std::string_view& out);
    bool ReadNumber(double& value, bool& isFloat);
    // true, false or null.
    bool ReadWord(std::string_view word);
    // Skips any value; nesting is capped.
    bool SkipValue(int depth);

    std::deque<std::string> TakeDecoded() { return std::move(decoded); }

    static constexpr int kMaxDepth = 400;

private:
    std::string_view src;
    size_t at = 0;
    std::string error;
    std::deque<std::string> decoded;
};

} // namespace ink::json

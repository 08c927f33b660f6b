#pragma once
// A small read-only JSON document for compiled stories: one pass over the text,
// nodes in flat arrays, strings viewed in place unless they hold escapes.
// Nesting is capped, so hostile input cannot exhaust the native stack.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace ink::json {

struct Node {
    enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolValue = false;
    uint32_t count = 0; // Array/Object: members; String: length
    union {
        double number = 0.0;   // Int, Float
        const char* chars;     // String: the decoded text
        uint32_t firsts[2];    // Array/Object: first child, first key
    };

    std::string_view Text() const { return kind == Kind::String ? std::string_view(chars, count) : std::string_view(); }
};

class Document {
public:
    // Returns an empty string on success, else a message with the byte offset.
    std::string Parse(std::string_view source);
    const Node& Root() const { return nodes[0]; }
    size_t NodeCount() const { return nodes.size(); }
    const Node& Child(const Node& parent, uint32_t i) const { return nodes[children[parent.firsts[0] + i]]; }
    std::string_view Key(const Node& object, uint32_t i) const { return keys[object.firsts[1] + i]; }
    // The member of an object by key, or nullptr.
    const Node* Member(const Node& object, std::string_view key) const;

    // Strings that held escapes; views into them stay valid after the move.
    std::deque<std::string> TakeDecoded() { return std::move(decoded); }

    static constexpr int kMaxDepth = 400;

private:
    uint32_t ParseValue(int depth);
    bool ParseString(std::string_view& out);
    void SkipSpace();
    void Fail(const char* why);

    std::string_view src;
    size_t at = 0;
    std::string error;
    std::vector<Node> nodes;
    std::vector<uint32_t> children; // node indices, per container contiguous
    std::vector<std::string_view> keys; // object members' keys, per object contiguous
    std::vector<uint32_t> scratch;
    std::vector<std::string_view> scratchKeys;
    std::deque<std::string> decoded;
};

} // namespace ink::json

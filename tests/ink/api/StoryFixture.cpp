/*
 * Gives the story tests their inputs and makes their failures readable. A test loads a compiled
 * story's JSON from disk, can pass it on in pieces instead of whole, plays it to a stop and
 * compares the lines or list values it gets.
 */
#include "StoryFixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace ink {

void PrintTo(const Value& value, std::ostream* out)
{
    // Indexed by the numeric value of the kind, so the names must keep the order of the
    // enumerators.
    static const char* const kKinds[] = {"Null", "Int", "Float", "Bool", "String", "DivertTarget", "List"};
    *out << kKinds[static_cast<int>(value.kind)] << "(";
    for (const ListItem& item : value.listItems)
        *out << item.originName << "." << item.itemName << "=" << item.value << " ";
    *out << value.ToString() << ")";
}

} // namespace ink

namespace ink::test {

std::string LoadStoryJson(const std::string& name)
{
    const std::string path = std::string(PANDAL_INK_API_JSON_DIR) + "/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Story::JsonSource Pieces(const std::string& json, size_t chunk)
{
    // Held by shared pointer so that copies of the lambda advance one common position.
    auto at = std::make_shared<size_t>(0);
    return [&json, chunk, at](char* into, size_t room) {
        // With ample room, 10 bytes at a chunk of 4 come out as 4, 4, 2 and then 0 at the end.
        const size_t n = std::min({chunk, room, json.size() - *at});
        std::memcpy(into, json.data() + *at, n);
        *at += n;
        return n;
    };
}

std::vector<std::string> ContinueAll(Story& story)
{
    std::vector<std::string> lines;
    while (story.CanContinue())
        lines.push_back(story.Continue());
    return lines;
}

Value List(std::vector<ListItem> items, std::vector<std::string> origins)
{
    Value value;
    value.kind = Value::Kind::List;
    value.listItems = std::move(items);
    value.listOrigins = std::move(origins);
    return value;
}

} // namespace ink::test

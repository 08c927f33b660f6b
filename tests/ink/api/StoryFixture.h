#pragma once
// Compiled test stories and small helpers shared by the story API tests.
#include "ink/Story.h"

#include <ostream>
#include <string>
#include <vector>

namespace ink {
// Readable values in test failures.
void PrintTo(const Value& value, std::ostream* out);
}

namespace ink::test {

// The compiled JSON of tests/ink/api/stories/NAME.ink, byte-order mark included.
std::string LoadStoryJson(const std::string& name);

// Hands out `json` at most `chunk` bytes a call, as a file read a piece at a time;
// json must outlive the source.
Story::JsonSource Pieces(const std::string& json, size_t chunk);

// Continues while the story can and returns every line.
std::vector<std::string> ContinueAll(Story& story);

Value List(std::vector<ListItem> items, std::vector<std::string> origins);

} // namespace ink::test

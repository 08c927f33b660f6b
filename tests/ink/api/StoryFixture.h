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

// Continues while the story can and returns every line.
std::vector<std::string> ContinueAll(Story& story);

Value List(std::vector<ListItem> items, std::vector<std::string> origins);

} // namespace ink::test

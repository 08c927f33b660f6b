#pragma once
// A whole file read in one go. Content files are read at start, where reading
// them a character at a time through a stream costs more than parsing them.
#include <cstdint>
#include <string>
#include <vector>

namespace pandal {

// False when the file cannot be opened or read; `out` then holds nothing.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out);
bool ReadFileText(const std::string& path, std::string& out);

} // namespace pandal

#pragma once
// The engine log: plain lines, one per call, to standard output and to an
// in-memory sink that tests and the headless driver read.
#include <string>
#include <string_view>
#include <vector>

namespace pandal {

class Log {
public:
    static void Write(std::string_view line);
    static const std::vector<std::string>& Lines();
    static void Clear();
    // Tests keep standard output quiet; the headless driver prints.
    static void SetEcho(bool echo);
};

} // namespace pandal

#pragma once
// The engine log: plain lines, one per call, written through to standard
// output, with the most recent ones kept in memory for tests and the headless
// driver. Only a bounded window is kept: a long run does not grow it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pandal {

class Log {
public:
    // Lines kept in memory: at least this many of the latest, at most twice as many.
    static constexpr std::size_t keptLines = 10000;

    static void Write(std::string_view line);
    // The kept lines, oldest first.
    static const std::vector<std::string>& Lines();
    // Lines written since the start, cleared or not; Lines()[0] is line Written() - Lines().size().
    static std::size_t Written();
    static void Clear();
    // Tests keep standard output quiet; the headless driver prints.
    static void SetEcho(bool echo);
    // Where echoed lines go, a whole line a call (null: standard output).
    using EchoTo = void (*)(const std::string& line);
    static void SetEchoTo(EchoTo to);
};

} // namespace pandal

#include "platform/Log.h"

#include <cstdio>

namespace pandal {

namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
};
LogState& State()
{
    static LogState state;
    return state;
}
} // namespace

void Log::Write(std::string_view line)
{
    LogState& state = State();
    state.lines.emplace_back(line);
    if (state.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

const std::vector<std::string>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

} // namespace pandal

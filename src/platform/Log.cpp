#include "platform/Log.h"

#include <cstdio>

namespace pandal {

namespace {
struct LogState {
    std::vector<std::string> lines;
    std::size_t written = 0;
    bool echo = true;
    Log::EchoTo echoTo = nullptr;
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
    // Dropping the older half at once keeps each write amortised constant.
    if (state.lines.size() >= 2 * keptLines)
        state.lines.erase(state.lines.begin(), state.lines.begin() + static_cast<long>(keptLines));
    state.lines.emplace_back(line);
    ++state.written;
    if (state.echo && state.echoTo)
        state.echoTo(state.lines.back());
    else if (state.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

const std::vector<std::string>& Log::Lines() { return State().lines; }
std::size_t Log::Written() { return State().written; }
// The count goes on, so a driver's place in the log stays right.
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoTo(EchoTo to) { State().echoTo = to; }

} // namespace pandal

#pragma once
// A fault on the page never leaves a frozen frame or a dead page: a C++
// exception that escapes any call the browser makes into the game (a frame,
// a timer, an event, a hook of the page's) stops the game, names its type and
// message on the console and asks the page to tell the player
// (Module.onFault). Aborts reach the page through Module.onAbort.
#include <type_traits>

namespace pandal {

// Runs one call from the browser, named `what` for the fault drill; on an
// escaping exception, reports it. False once the game has stopped: from
// then on nothing runs, and the frame loop ends.
bool RunGuardedCall(const char* what, void (*call)(void*), void* context);

template <class Call>
bool RunGuarded(const char* what, Call&& call)
{
    using Held = std::remove_reference_t<Call>;
    return RunGuardedCall(what, [](void* held) { (*static_cast<Held*>(held))(); }, &call);
}

// The same for a call whose result goes back to the browser: `otherwise` once stopped.
template <class Result, class Call>
Result RunGuarded(const char* what, Result otherwise, Call&& call)
{
    Result result = otherwise;
    RunGuarded(what, [&] { result = call(); });
    return result;
}

// A call for a later turn of the browser's loop (emscripten_async_call),
// guarded as above; a constant, for it must outlive the wait.
struct LaterCall {
    const char* what;
    void (*call)();
};
void CallLater(const LaterCall& later);

} // namespace pandal

#include "app/web/WebFault.h"

#include <cxxabi.h>
#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/Log.h"

namespace {

std::string Demangled(const char* name)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : name;
    std::free(plain);
    return out;
}

bool stopped = false;

void Stop(const std::string& cause)
{
    stopped = true;
    pandal::Log::Write("The game stopped: " + cause);
    EM_ASM({ if (Module.onFault) Module.onFault(UTF8ToString($0)); }, cause.c_str());
}

std::string faultDrill; // the call that fails next; empty: none

} // namespace

// For the browser test: the next call of that name ("frame" when null) fails
// as a fault would, to show what the player sees.
extern "C" EMSCRIPTEN_KEEPALIVE void pandal_fault_drill(const char* what) { faultDrill = what ? what : "frame"; }

namespace pandal {

bool RunGuardedCall(const char* what, void (*call)(void*), void* context)
{
    if (stopped)
        return false;
    try {
        if (!faultDrill.empty() && faultDrill == what) {
            faultDrill.clear();
            throw std::runtime_error(std::string("a fault drill asked for by the page, in ") + what);
        }
        call(context);
    } catch (const std::exception& e) {
        Stop("uncaught " + Demangled(typeid(e).name()) + ": " + e.what());
    } catch (...) {
        Stop("uncaught exception not derived from std::exception");
    }
    return !stopped;
}

void CallLater(const LaterCall& later)
{
    emscripten_async_call(
        [](void* held) {
            const auto* later = static_cast<const LaterCall*>(held);
            RunGuarded(later->what, [later] { later->call(); });
        },
        const_cast<LaterCall*>(&later), 0);
}

} // namespace pandal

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

bool faultDrill = false;

} // namespace

// For the browser test: the next frame fails as a fault would, to show what the player sees.
extern "C" EMSCRIPTEN_KEEPALIVE void pandal_fault_drill() { faultDrill = true; }

namespace pandal {

bool RunFrameGuarded(void (*frame)())
{
    if (stopped)
        return false;
    try {
        if (faultDrill)
            throw std::runtime_error("a fault drill asked for by the page");
        frame();
    } catch (const std::exception& e) {
        Stop("uncaught " + Demangled(typeid(e).name()) + ": " + e.what());
    } catch (...) {
        Stop("uncaught exception not derived from std::exception");
    }
    return !stopped;
}

} // namespace pandal

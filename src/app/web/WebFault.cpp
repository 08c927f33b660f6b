#include "app/web/WebFault.h"

#include <cxxabi.h>
#include <emscripten.h>

#include <cstdlib>
#include <exception>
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

void Stop(const std::string& cause)
{
    emscripten_cancel_main_loop();
    pandal::Log::Write("The game stopped: " + cause);
    EM_ASM({ if (Module.onFault) Module.onFault(UTF8ToString($0)); }, cause.c_str());
}

} // namespace

namespace pandal {

void RunFrameGuarded(void (*frame)())
{
    try {
        frame();
    } catch (const std::exception& e) {
        Stop("uncaught " + Demangled(typeid(e).name()) + ": " + e.what());
    } catch (...) {
        Stop("uncaught exception not derived from std::exception");
    }
}

} // namespace pandal

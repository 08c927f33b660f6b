/*
 * Fills the function table by expanding the list in GlApi.h with one of two macros: one asks the
 * loader for each name, the other takes the linked function's address.
 */
#include "render/GlApi.h"

namespace pandal::render {

bool GlApi::Load(GlProcLoader loader, const char** missing)
{
// Stops at the first missing name: entries before it are set, those after it are untouched. The
// name is a string literal, so *missing stays valid after the return.
#define PANDAL_GL_LOAD(type, member, name)                                                         \
    member = reinterpret_cast<type>(loader(#name));                                                \
    if (!member) {                                                                                 \
        if (missing)                                                                               \
            *missing = #name;                                                                      \
        return false;                                                                              \
    }
    PANDAL_GL_FUNCTIONS(PANDAL_GL_LOAD)
#undef PANDAL_GL_LOAD
    return true;
}

bool GlApi::LoadLinked()
{
#if defined(__EMSCRIPTEN__)
#define PANDAL_GL_LINK(type, member, name) member = &::name;
    PANDAL_GL_FUNCTIONS(PANDAL_GL_LINK)
#undef PANDAL_GL_LINK
    return true;
#else
    // Desktop drivers are reached through the context's loader only.
    return false;
#endif
}

} // namespace pandal::render

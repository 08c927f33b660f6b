/*
 * Keeps the renderer's GL functions in one macro list and builds a table of function pointers from
 * it. The struct expands the list to declare its members, and Load and LoadLinked expand the same
 * list to fill them, so the declarations and both ways of filling cannot drift apart. The table
 * starts out null, and one of the two loaders has to return true before its members are called.
 */
#pragma once
// The OpenGL ES 2 / WebGL 1 functions the renderer calls, loaded once at
// start-up through the front end's loader (SDL_GL_GetProcAddress on desktop).
// On the web they are linked directly. Only this subset is used, so the same
// code runs on an ES 2 context, a desktop GL 2.1 context and WebGL 1.
#include <GLES2/gl2.h>

namespace pandal::render {

using GlProcLoader = void* (*)(const char* name);

// Each member is a plain function pointer, called like the GL function it stands for but without
// the gl prefix. The struct owns nothing and has no clean-up; a copy holds the same pointers.
// After a failed Load some members may be set and others null, so the table as a whole is not
// usable.
struct GlApi {
// Each entry gives the pointer type, the member's name and the GL name. X(PFNGLCLEARPROC, Clear,
// glClear) becomes a member Clear here and a lookup of "glClear" in Load. A new function needs one
// line here and nothing elsewhere, but Load then fails on a context that lacks it. The type must
// match the function, since Load casts without a check. Each line but the last needs its
// backslash, and a line comment inside would swallow the entries after it.
#define PANDAL_GL_FUNCTIONS(X)                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                            \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                                  \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                               \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                                      \
    X(PFNGLCLEARPROC, Clear, glClear)                                                              \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                               \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                      \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                      \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                      \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                      \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                                   \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                                        \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                         \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)        \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                               \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                            \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                            \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                            \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                               \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                               \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                                      \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)                                      \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                                  \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                    \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)

// Turns the Clear entry into "PFNGLCLEARPROC Clear = nullptr;". The GL name is not used in this
// expansion. This helper is undefined again right after use, while PANDAL_GL_FUNCTIONS stays
// defined because GlApi.cpp expands it too.
#define PANDAL_GL_MEMBER(type, member, name) type member = nullptr;
    PANDAL_GL_FUNCTIONS(PANDAL_GL_MEMBER)
#undef PANDAL_GL_MEMBER

    // Fills every entry; false (and the name of the first missing one) when the
    // context lacks a function, so the front end can say why it cannot draw.
    bool Load(GlProcLoader loader, const char** missing = nullptr);
    // The functions linked into the program (the web build).
    bool LoadLinked();
};

} // namespace pandal::render
